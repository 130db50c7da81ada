/*
 * Builds every DataSetError message: each static builder fills a fixed English template, passes
 * any outside text (a value, a field or index name) through quotedText, and hands the result to
 * the constructor, which keeps it both as a QString and as the std::string behind what().
 */
#include "data/DataSetError.h"

namespace data {

// A 250-character text comes back as its first 200 characters plus "...". If index 200 holds the
// low half of a surrogate pair, the cut moves to 199 so the pair stays whole.
QString quotedText(const QString& text)
{
    constexpr qsizetype kMax = 200;
    if (text.size() <= kMax)
        return text;
    qsizetype cut = kMax;
    if (text.at(cut).isLowSurrogate() && text.at(cut - 1).isHighSurrogate())
        --cut; // never half a character
    return text.left(cut) + QStringLiteral("...");
}

DataSetError::DataSetError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

DataSetError DataSetError::fieldRequired(const QString& field)
{
    return DataSetError(QStringLiteral("Field '%1' must have a value").arg(quotedText(field)));
}

DataSetError DataSetError::fieldNotFound(const QString& dataSetName, const QString& field)
{
    const QString text = QStringLiteral("Field '%1' not found").arg(quotedText(field));
    // An empty dataset name gives the bare "Field 'X' not found", with no ": " prefix.
    return DataSetError(dataSetName.isEmpty() ? text : dataSetName + QStringLiteral(": ") + text);
}

DataSetError DataSetError::fieldReadOnly(const QString& field)
{
    return DataSetError(QStringLiteral("Field '%1' cannot be modified").arg(quotedText(field)));
}

DataSetError DataSetError::invalidValue(const QString& text, const QString& kind)
{
    return DataSetError(QStringLiteral("'%1' is not a valid %2 value").arg(quotedText(text), kind));
}

DataSetError DataSetError::charNotInCodePage(const QString& field, char32_t codePoint, int position)
{
    // The code point is printed as upper-case hex padded to four digits: 0x200B gives "200B" and
    // 0xE9 gives "00E9". The second arg call then fills the remaining %3 with the position.
    return DataSetError(
        QStringLiteral("Field '%1' cannot hold the character U+%2 at position %3")
            .arg(quotedText(field), QString::number(uint(codePoint), 16).toUpper().rightJustified(4, u'0'))
            .arg(position));
}

DataSetError DataSetError::invalidDate(const QString& text)
{
    return DataSetError(QStringLiteral("'%1' is not a valid date").arg(quotedText(text)));
}

DataSetError DataSetError::outOfRange(const QString& value, const QString& field, const QString& minimum,
                                      const QString& maximum)
{
    return DataSetError(
        QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
            .arg(quotedText(value), quotedText(field), minimum, maximum));
}

DataSetError DataSetError::notEditing()
{
    return DataSetError(QStringLiteral("Dataset not in edit or insert mode"));
}

DataSetError DataSetError::closed()
{
    return DataSetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

DataSetError DataSetError::empty()
{
    return DataSetError(QStringLiteral("Cannot perform this operation on an empty dataset"));
}

DataSetError DataSetError::recordChanged()
{
    return DataSetError(QStringLiteral("Record not found or changed by another user"));
}

DataSetError DataSetError::indexNotFound(const QString& index)
{
    return DataSetError(QStringLiteral("Index '%1' not found").arg(quotedText(index)));
}

} // namespace data
