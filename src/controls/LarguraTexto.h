#pragma once

#include <QStringList>

class QAbstractItemView;
class QHeaderView;

namespace controls {

// The width a view's column needs to show each of `textos` whole, in the view's own font and
// with the margins the style draws around a cell's text, and to show the header's title whole
// (its font, its margins, its sort arrow). Callers keep their usual width as the least.
int larguraColuna(const QAbstractItemView& vista, const QHeaderView& cabecalho, int coluna,
                  const QStringList& textos);

} // namespace controls
