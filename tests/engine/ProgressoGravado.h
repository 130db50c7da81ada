#pragma once

#include <algorithm>
#include <utility>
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
    // The file's bar as a progress bar keeps it: a position outside the range is ignored.
    void parcialTotal(int maximo) override
    {
        barraMaximo = maximo;
        barraValor = std::min(barraValor, maximo);
    }
    void parcialPosicao(int posicao) override
    {
        if (posicao >= 0 && posicao <= barraMaximo)
            barraValor = posicao;
    }
    void avancarParcial() override { barraValor = std::min(barraValor + 1, barraMaximo); }
    void labParcial(const QString& texto) override
    {
        parcial = texto;
        if (texto.startsWith(QStringLiteral("Finalizado o Arquivo => ")))
            barraAoFechar.emplace_back(barraValor, barraMaximo);
    }
    void trace(const QString& linha) override { memo.append(linha); }

    std::vector<Linha> linhas;
    int total = 0;
    int maximoTotal = -1;
    int inicios = 0;
    QString contaErros = QStringLiteral("...");
    QString parcial;
    int barraValor = 0;
    int barraMaximo = 0;
    std::vector<std::pair<int, int>> barraAoFechar; // value and maximum of the file's bar as each file closed
    QStringList memo;
};

} // namespace enginetest
