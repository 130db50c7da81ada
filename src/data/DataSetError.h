#pragma once

#include <stdexcept>

#include <QString>

namespace data {

// A text from outside (a value, a name) as a message quotes it: at most 200 characters, a
// longer one cut there and followed by "...". Every message of this layer that quotes such
// a text goes through it, so one bad value of a megabyte never makes a message of one.
QString quotedText(const QString& text);

// Every failure of the dataset layer (field rules, state errors, apply errors). The
// message keeps the dataset engine's English wording, which the application-wide error
// translator recognises by its text; the builders below are the only place that wording
// lives.
class DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const QString& message);
    const QString& message() const { return m_message; }

    // "Field 'X' must have a value"
    static DataSetError fieldRequired(const QString& field);
    // "<dataset>: Field 'X' not found" (no prefix when the dataset has no name)
    static DataSetError fieldNotFound(const QString& dataSetName, const QString& field);
    // "Field 'X' cannot be modified"
    static DataSetError fieldReadOnly(const QString& field);
    // "'abc' is not a valid integer value" and the like
    static DataSetError invalidValue(const QString& text, const QString& kind);
    // "'31/02/2019' is not a valid date"
    static DataSetError invalidDate(const QString& text);
    // "99999999999 is not a valid value for field 'X'. The allowed range is -2147483648 to 2147483647"
    static DataSetError outOfRange(const QString& value, const QString& field, const QString& minimum,
                                   const QString& maximum);
    // "Field 'X' cannot hold the character U+200B at position 6": a character the code page of
    // the field (Windows-1252) lacks, or a control character (a line end, a tab) in a text of one
    // line
    static DataSetError charNotInCodePage(const QString& field, char32_t codePoint, int position);
    // "Dataset not in edit or insert mode"
    static DataSetError notEditing();
    // "Cannot perform this operation on a closed dataset"
    static DataSetError closed();
    // "Cannot perform this operation on an empty dataset"
    static DataSetError empty();
    // "Record not found or changed by another user"
    static DataSetError recordChanged();
    // "Index 'X' not found"
    static DataSetError indexNotFound(const QString& index);

private:
    QString m_message;
};

} // namespace data
