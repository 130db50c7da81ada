#pragma once

#include <vector>

#include <QStringList>

#include "engine/ProgressoGeracao.h"

namespace enginetest {

// Records what the engine shows, as the generation screen would display it.
class ProgressoGravado : public engine::ProgressoGeracao {
public:
    struct Linha {
        QString arquivo;
        QString tipo;
        engine::ImagemEstado imagem;
        QStringList colunas; // records, date, size, status once completed
    };

    void limparLista() override { linhas.clear(); }
    void adicionarLinha(const QString& arquivo, const QString& tipo, engine::ImagemEstado imagem) override
    {
        linhas.push_back({arquivo, tipo, imagem, {}});
    }
    void completarLinha(const QString& registros, const QString& data, const QString& tamanho,
                        const QString& status, engine::ImagemEstado imagem) override
    {
        if (linhas.empty())
            linhas.push_back({});
        linhas.back().colunas = {registros, data, tamanho, status};
        linhas.back().imagem = imagem;
    }
    void marcarLinhaAtual(engine::ImagemEstado imagem) override
    {
        if (!linhas.empty())
            linhas.back().imagem = imagem;
    }
    void totalMaximo(int maximo) override { maximoTotal = maximo; }
    void avancarTotal() override { ++total; }
    void inicioGeracao() override { ++inicios; }
    void labContaErros(const QString& texto) override { contaErros = texto; }
    void labParcial(const QString& texto) override { parcial = texto; }
    void trace(const QString& linha) override { memo.append(linha); }

    std::vector<Linha> linhas;
    int total = 0;
    int maximoTotal = -1;
    int inicios = 0;
    QString contaErros = QStringLiteral("...");
    QString parcial;
    QStringList memo;
};

} // namespace enginetest
