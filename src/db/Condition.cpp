/*
 * Builds a bound LIKE condition for a substring search, or a condition that matches no row when
 * the pattern exceeds the width.
 */
#include "db/Condition.h"

#include <utility>

namespace db {

Condition containsText(const QString& column, const QString& text, int width)
{
    QString pattern = u'%' + text + u'%';
    if (pattern.size() > width)
        return {QStringLiteral("1 = 0"), {}};
    return {column + QStringLiteral(" LIKE CAST(? AS VARCHAR(%1))").arg(width), {Value(std::move(pattern))}};
}

} // namespace db
