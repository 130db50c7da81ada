/*
 * Helpers the writers share. They write log rows for the current layout, and the Escrita pass
 * opens a layout's output only when the layout is selected. That pass then opens the source query
 * into the engine's CdsGeral, runs a step on each row, and saves the file. Escrita must be built,
 * then checked with selecionada, then given SQL, then looped.
 */
#include "engine/Escrita.h"

#include "engine/TdmArqs.h"

namespace engine {

void logar(TdmArqs& e, const Checagem& c, const QString& problema)
{
    // The current source line is passed so the row points at the record being checked.
    e.Log(QString::fromLatin1(c.erro), QString::fromUtf16(c.descricao), QString::fromUtf16(c.tipo), e.Arq,
          problema, QString::fromUtf16(c.solucao), e.linhaAtual());
}

void logarSemLinha(TdmArqs& e, const Checagem& c, const QString& problema)
{
    e.Log(QString::fromLatin1(c.erro), QString::fromUtf16(c.descricao), QString::fromUtf16(c.tipo), e.Arq,
          problema, QString::fromUtf16(c.solucao), 0);
}

// When iniciarArquivo refuses the layout, m_saida stays empty and selecionada() is false. Every
// other member dereferences m_saida or m_fonte, so callers stop there.
Escrita::Escrita(TdmArqs& e, const Layout& layout) : m_e(e)
{
    if (!e.iniciarArquivo(QString::fromUtf16(layout.nome)))
        return;
    m_saida.emplace(layout);
    // Each record goes to the file as it is stored.
    m_saida->gravarEmFluxo(e.caminhoDoArquivo());
}

void Escrita::SQL(const Consulta& consulta)
{
    // The rows land in the engine's CdsGeral, which fonteVazia and the row loop read afterwards.
    m_e.abrirFonte(consulta.sql, consulta.porEntidade, consulta.parametros);
    // A new query may have other columns: the source forgets the positions it kept.
    m_fonte.emplace(m_e.CdsGeral);
}

bool Escrita::fonteVazia() const
{
    return m_e.CdsGeral.isEmpty();
}

void Escrita::escreverLinhas(const Passo& passo)
{
    percorrerLinhas(passo);
    fechar();
}

// The loop ends only at CdsGeral's eof and touches the engine only through Incrementar. So that
// call must move the source on, or the loop never ends.
void Escrita::percorrerLinhas(const Passo& passo)
{
    Saida& s = *m_saida;
    while (!m_e.CdsGeral.eof()) {
        passo(*m_fonte, s);
        // Stored after each step, so a record is written even when the step filled only part of
        // it.
        s.gravar();
        m_e.Incrementar();
    }
}

void Escrita::fechar()
{
    m_e.Fecha_Arq(*m_saida);
}

Consulta consultaPorCarga(const TdmArqs& e, const QString& anual, const QString& mensal)
{
    // In the monthly load the run's month is the single parameter. The annual query takes none.
    if (e.carga().cargaMensal())
        return {.sql = mensal, .porEntidade = true, .parametros = {e.carga().Mes}};
    return {.sql = anual, .porEntidade = true};
}

void escrever(TdmArqs& e, const Layout& layout, const Consulta& consulta, const Escrita::Passo& passo)
{
    // The lambda captures the caller's query by reference. This is fine because escrever calls it
    // before returning.
    escrever(
        e, layout, [&consulta] { return consulta; }, passo);
}

void escrever(TdmArqs& e, const Layout& layout, const std::function<Consulta()>& consulta,
              const Escrita::Passo& passo)
{
    Escrita w(e, layout);
    if (!w.selecionada())
        return;
    // The query is built only here, after the selection test, so an unselected layout never runs
    // its lookup.
    w.SQL(consulta());
    w.escreverLinhas(passo);
}

} // namespace engine
