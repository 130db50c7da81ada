#pragma once

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include <QString>

#include "InstalacaoTeste.h"
#include "TestApp.h"
#include "core/BaseDados.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/FixtureDb.h"

namespace coretest {

// A suite whose tests each get a fresh installation and main data module on a copy of one
// fixture database, built once per suite from the core scripts and `Teste::kScript`; in the
// character set `Teste::kConjunto` where the suite names one (a city's database that another
// program made in UTF8), else WIN1252.
template <typename Teste> class ModuloComBanco : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QString conjunto;
        if constexpr (requires { Teste::kConjunto; })
            conjunto = QString::fromLatin1(Teste::kConjunto);
        s_banco = new testsupport::FixtureDb({QString::fromLatin1(Teste::kScript)}, std::nullopt, conjunto);
    }
    static void TearDownTestSuite()
    {
        delete s_banco;
        s_banco = nullptr;
    }

    void SetUp() override
    {
        aplicacao();
        m_instalacao = std::make_unique<Instalacao>(*s_banco);
        m_dm = std::make_unique<core::TDM>(m_instalacao->ambiente());
    }

    // One value of a query on the test's database.
    QString valor(const QString& sql) { return valorNoBanco(m_instalacao->banco(), sql); }
    // The first row of a query on the test's database, exactly as stored (linhaNoBanco).
    QStringList linhaGravada(const QString& sql) { return linhaNoBanco(m_instalacao->banco(), sql); }

    // One statement on the module's connection, committed.
    void executarSql(const QString& sql)
    {
        db::Transaction t(m_dm->Conexao());
        db::Query q(t, sql);
        q.execute();
        t.commit();
    }
    void executarSql(const char* sql) { executarSql(QString::fromUtf8(sql)); }

    inline static testsupport::FixtureDb* s_banco = nullptr;
    std::unique_ptr<Instalacao> m_instalacao;
    std::unique_ptr<core::TDM> m_dm;
};

} // namespace coretest
