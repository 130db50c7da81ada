#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "db/ScriptRunner.h"
#include "layouts/CargaDeLayouts.h"

namespace cargas {

// Field name -> text of the single record of each layout of a statement, all layouts together
// (their field names differ).
using Valores = std::map<QString, QString>;

// One case of a statement: a small database and the fields that differ from "0.00".
struct CasoDemonstracao {
    const char* nome;
    QByteArray dados;
    Valores valores;
};

// Loads of the government accounts over a statement's layouts (`Suite::layouts()`), on the
// suite's data or on a database of the fixture's tables only.
template <typename Suite> class CargaDeDemonstracoes : public CargaDeLayouts<Suite> {
protected:
    using Base = CargaDeLayouts<Suite>;

    Rodada contas(int entidade = 1) const
    {
        return {
            .carga = engine::IndiceCarga::ContasDeGoverno, .entidade = entidade, .layouts = Suite::layouts()};
    }

    // A database of the fixture's tables only, with `dados` in it.
    void bancoSo(const QByteArray& dados)
    {
        this->m_proprio = std::make_unique<testsupport::FixtureDb>(QStringList{});
        this->conexao.close();
        this->conexao.open(this->m_proprio->params());
        db::runScript(this->conexao, QString::fromUtf8(dados));
    }

    // Runs the load and reads the single record of every layout but those of `alem` (layouts
    // of several records).
    Valores registros(const QStringList& alem = {})
    {
        this->executar(contas());
        Valores valores;
        for (const QString& layout : Suite::layouts()) {
            if (alem.contains(layout))
                continue;
            const data::ClientDataSet cds = data::loadPacket(this->pasta + layout + QStringLiteral(".XML"));
            EXPECT_EQ(cds.recordCount(), 1) << qPrintable(layout);
            if (cds.recordCount() != 1)
                continue;
            const data::RecordView r = cds.recordAt(0);
            for (int c = 0; c < cds.fieldCount(); ++c)
                valores[cds.field(c).name] = r.value(c).toString();
        }
        return valores;
    }

    // Every row code is "1" and every value "0.00", in `tamanho` fields.
    static void conferirZerados(const Valores& valores, std::size_t tamanho)
    {
        EXPECT_EQ(valores.size(), tamanho);
        for (const auto& [campo, texto] : valores)
            EXPECT_EQ(texto, ehCodigo(campo) ? QStringLiteral("1") : QStringLiteral("0.00"))
                << qPrintable(campo);
    }

    // The last run's files, again for other entities: every entity is consolidated, so the
    // run's entity changes nothing.
    void conferirOutrasEntidades()
    {
        const QString primeira = this->pasta;
        for (const int entidade : {2, 0}) {
            SCOPED_TRACE(entidade);
            this->executar(contas(entidade));
            for (const QString& arquivo : comXml(Suite::layouts())) {
                if (QFile::exists(primeira + arquivo)) {
                    EXPECT_EQ(lerArquivo(this->pasta + arquivo), lerArquivo(primeira + arquivo));
                }
            }
        }
    }

    static bool ehCodigo(const QString& campo)
    {
        return campo.endsWith(QStringLiteral("_Codigo"), Qt::CaseInsensitive);
    }

    // Each case on `base` and its own data: every value field (but the row codes and those
    // `ignorar` names) is "0.00" unless the case names it; `conferir` then checks the record.
    void conferirCasos(const std::vector<CasoDemonstracao>& casos, const QByteArray& base = {},
                       const std::function<bool(const QString&)>& ignorar = {},
                       const std::function<void(const Valores&)>& conferir = {}, const QStringList& alem = {})
    {
        for (const CasoDemonstracao& c : casos) {
            SCOPED_TRACE(c.nome);
            bancoSo(base + c.dados);
            const Valores valores = registros(alem);
            for (const auto& [campo, texto] : valores) {
                if (ehCodigo(campo) || (ignorar && ignorar(campo)))
                    continue;
                const auto esperado = c.valores.find(campo);
                EXPECT_EQ(texto, esperado == c.valores.end() ? QStringLiteral("0.00") : esperado->second)
                    << qPrintable(campo);
            }
            for (const auto& [campo, texto] : c.valores)
                EXPECT_TRUE(valores.count(campo)) << "campo inexistente " << qPrintable(campo);
            if (conferir)
                conferir(valores);
        }
    }
};

} // namespace cargas
