#include "registers/FrmInscDiv.h"

#include "core/BaseDados.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

QString q(const char* s)
{
    return QString::fromUtf8(s);
}

// The operation types keep their two-digit code (the column is two characters wide).
const QStringList kTiposOperacao = {q("00"), q("01"), q("02"), q("03"), q("04"),
                                    q("05"), q("10"), q("11"), q("19"), q("99")};

} // namespace

DescritorRegistro descritorInscricaoDivida(const Destino& destino)
{
    const bool trib = destino.tributaria;
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = trib ? q("Lançamento de Inscrição de Dívida Ativa Tributária")
                    : q("Lançamento de Inscrição de Dívida Ativa não Tributária");
    d.cadeia = trib ? &core::TDM::CdsInscDivTrib : &core::TDM::CdsInscDivNTrib;
    d.campoEntidade = q("EMPRESA");
    d.focoIncluir = q("EMPRESA");
    d.focoAlterar = q("EMPRESA");
    d.ordenaTitulo = trib;
    d.campos = {
        C{q("CODIGO"), T::Inteiro, q("Cód. Inscrição"), {}, false, true},
        C{q("EMPRESA"), T::Inteiro, q("Entidade")},
        C{q("DATACADASTRO"), T::Data, q("Data de Cadastro")},
        C{q("DATAINSCRICAO"), T::Data, q("Data de Inscrição")},
        C{q("ANOREF"), T::Texto, q("Ano Ref.")},
        C{q("CODRE"), T::Texto, q("Receita"), q("9999.99.9.9.99.99.99.99;1;_")},
        C{q("TIPO_OPERACAO"), T::Combo, q("Tipo de Operação"), {}, false, false, kTiposOperacao},
    };
    if (trib)
        // Item n is kind n ('1' to '4').
        d.campos.push_back(C{q("TIPO"),
                             T::Combo,
                             q("Tipo de Inscrição"),
                             {},
                             false,
                             false,
                             {q("1 - Tributária de Contribuição de Melhoria"),
                              q("2 - Tributária de Impostos"), q("3 - Tributária de Taxas"),
                              q("4 - Inscrição de dívida atualizada e parcelada(renegociação)")},
                             true});
    d.campos.push_back(C{q("VALOR"), T::Texto, q("Valor")});
    if (!trib) {
        d.campos.push_back(C{q("PROCESSOTCE"), T::Texto, q("Processo TCE")});
        d.campos.push_back(C{q("CODIF"), T::Inteiro, q("Devedor")});
        d.campos.push_back(C{q("DESCRICAO"), T::Texto, q("Descrição")});
    }
    d.checagens = {
        Checagem::vazio(q("EMPRESA"), q("Campo Entidade Obrigatório!!!")),
        Checagem::data(q("DATACADASTRO"), q("Campo Data de Cadastro Obrigatório!!!")),
        Checagem::data(q("DATAINSCRICAO"), q("Campo Data de Inscrição Obrigatório!!!")),
        Checagem::vazio(q("ANOREF"), q("Campo Ano de Referência Obrigatório!!!")),
        Checagem::semDigito(q("CODRE"), q("Campo Receita Obrigatório!!!")),
        Checagem::vazio(q("VALOR"), q("Campo Valor Obrigatório!!!")),
    };
    // The court process number is not required: the revenues once named for it are written in
    // a layout the revenue field no longer has, so no code typed today would match them.
    if (!trib)
        d.checagens.push_back(Checagem::vazio(q("CODIF"), q("Campo Devedor Obrigatório!!!")));
    d.mensagens = Mensagens::daFamilia(Familia::A);
    d.mensagens->semRegistrosAlterar = q("Não existem registros de Inscrição para alterar!!!");
    d.mensagens->erroGravar = q("Erro ao Gravar o Regitro!!!");
    if (trib)
        d.presets = [](FrmRegistro& f) { f.cds().setValue(q("TIPO"), db::Value("1")); };
    d.consultas = {Consulta{
        Consulta::Tipo::Sql,
        q("CODRE"),
        q("Pesquisa Receitas"),
        {},
        q("CODRE"),
        q("SELECT A.CODRE FROM RECTAB A WHERE A.CODRE = ?"),
        q("SELECT A.* FROM RECTAB A WHERE ( substring(A.codrenumero from 8 for 1) in ('3','4','7','8') )"
          " AND ( tipo = 'A' ) ORDER BY A.CODRE")}};
    if (!trib)
        d.consultas.push_back(Consulta{Consulta::Tipo::Sql,
                                       q("CODIF"),
                                       q("Pesquisar Fornecedores"),
                                       {},
                                       q("CODIF"),
                                       q("SELECT CODIF FROM DESFOR WHERE CODIF = ?"),
                                       q("SELECT * FROM DESFOR ORDER BY CODIF")});
    d.colunas = {{q("CODIGO"), q("Código")},
                 {q("EMPRESA"), q("Entidade")},
                 {q("DATACADASTRO"), q("Cadastro")},
                 {q("DATAINSCRICAO"), q("Inscrição")},
                 {q("ANOREF"), q("Ano Ref.")},
                 {q("CODRE"), q("Receita")},
                 {q("VALOR"), q("Valor")}};
    if (trib)
        d.colunas.push_back({q("TIPO"), q("Tipo")});
    else {
        d.colunas.push_back({q("PROCESSOTCE"), q("Num.Processo TCE")});
        d.colunas.push_back({q("CODIF"), q("Cód. Devedor")});
        d.colunas.push_back({q("DESCRICAO"), q("Descrição")});
    }
    return d;
}

} // namespace registers
