#include "controls/LarguraTexto.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QHeaderView>
#include <QStyle>

namespace controls {

int larguraColuna(const QAbstractItemView& vista, const QHeaderView& cabecalho, int coluna,
                  const QStringList& textos)
{
    const QFontMetrics metricas = vista.fontMetrics();
    int texto = 0;
    for (const QString& t : textos)
        texto = std::max(texto, metricas.horizontalAdvance(t));
    // The item delegate keeps this margin on each side of a cell's text, and the grid line
    // takes one pixel more.
    const int margem = vista.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &vista) + 1;
    const int celula = texto > 0 ? texto + 2 * margem + 1 : 0;
    return std::max(celula, cabecalho.sectionSizeHint(coluna));
}

} // namespace controls
