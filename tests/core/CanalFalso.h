#pragma once

// A channel to the tax-collection server for tests: it records what each proxy prepares and
// calls, and answers a set value (or fails, when asked).

#include <memory>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariant>

#include "core/CanalDataSnap.h"
#include "core/Excecoes.h"

namespace coretest {

class CanalFalso : public core::CanalDataSnap {
public:
    struct Chamada {
        QString texto;
        QList<QVariant> entradas;
    };

    std::unique_ptr<core::ComandoDataSnap> preparar(const QString& texto, qsizetype entradas) override
    {
        preparados.append(texto);
        return std::make_unique<Comando>(*this, texto, entradas);
    }

    QStringList preparados;
    std::vector<Chamada> chamadas;
    QVariant resposta = QByteArrayLiteral("<pacote/>");
    bool falhar = false;

private:
    class Comando : public core::ComandoDataSnap {
    public:
        Comando(CanalFalso& canal, const QString& texto, qsizetype entradas)
            : ComandoDataSnap(texto, entradas), m_canal(canal)
        {
        }

    protected:
        QVariant executarMetodo(const QList<QVariant>& entradas) override
        {
            m_canal.chamadas.push_back({texto(), entradas});
            if (m_canal.falhar)
                throw core::Erro(QStringLiteral("Falha no método do servidor"));
            return m_canal.resposta;
        }

    private:
        CanalFalso& m_canal;
    };
};

} // namespace coretest
