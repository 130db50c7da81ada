// The text filters of the dataset ("CODIGO LIKE '%12%'", "COD_EMPRESA = '3'"), compiled once
// into a predicate over records.
#include "data/ClientDataSet.h"

#include <QRegularExpression>

#include "data/ValueCompare.h"

namespace data {

namespace {

// Text holds a quoted literal with its doubled quotes undone, Name a field name or a keyword (AND,
// OR, NOT, IS, NULL, LIKE), Op a comparison sign; End closes the list.
struct Token {
    enum Kind { Name, Text, Number, Op, LParen, RParen, End } kind = End;
    QString text;
    qsizetype offset = 0;
};

// Recursive descent: the constructor tokenizes the whole text, then parse builds one closure per
// node, OR binding loosest, then AND, then NOT and parentheses, then a single comparison. Field
// names are turned into field indexes once, at parse time, and the closures read records by those
// indexes.
class Parser {
public:
    Parser(const ClientDataSet& dataSet, const QString& text, bool caseInsensitive)
        : m_dataSet(dataSet), m_text(text), m_noCase(caseInsensitive)
    {
        tokenize();
    }

    // A token left after a full OR expression, as the stray ')' in "A = 1)", makes the whole text
    // invalid rather than being ignored.
    ClientDataSet::FilterFunction parse()
    {
        auto f = parseOr();
        if (peek().kind != Token::End)
            fail(QStringLiteral("unexpected '%1'").arg(quotedText(peek().text)));
        return f;
    }

private:
    using Fn = ClientDataSet::FilterFunction;

    // Every syntax error throws, so no partial filter is ever returned.
    [[noreturn]] void fail(const QString& what) const
    {
        throw DataSetError(
            QStringLiteral("Invalid filter expression '%1': %2").arg(quotedText(m_text), what));
    }

    // A quote inside a text literal is written twice: 'D''AVILA' gives D'AVILA. A bare name may
    // hold letters, digits, _ and $ after its first character; one in [] or "" may hold spaces. A
    // leading minus belongs to a number only when a digit follows it.
    void tokenize()
    {
        qsizetype i = 0;
        const QString& s = m_text;
        while (i < s.size()) {
            const QChar c = s.at(i);
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.offset = i;
            if (c == u'\'') {
                QString value;
                ++i;
                for (;;) {
                    if (i >= s.size())
                        fail(QStringLiteral("unterminated text"));
                    if (s.at(i) == u'\'') {
                        if (i + 1 < s.size() && s.at(i + 1) == u'\'') {
                            value += u'\'';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    value += s.at(i++);
                }
                t.kind = Token::Text;
                t.text = value;
            } else if (c.isDigit() || (c == u'-' && i + 1 < s.size() && s.at(i + 1).isDigit())) {
                const qsizetype start = i++;
                while (i < s.size() && (s.at(i).isDigit() || s.at(i) == u'.'))
                    ++i;
                t.kind = Token::Number;
                t.text = s.mid(start, i - start);
            } else if (c.isLetter() || c == u'_' || c == u'[' || c == u'"') {
                if (c == u'[' || c == u'"') {
                    const QChar close = c == u'[' ? u']' : u'"';
                    const qsizetype end = s.indexOf(close, i + 1);
                    if (end < 0)
                        fail(QStringLiteral("unterminated field name"));
                    t.text = s.mid(i + 1, end - i - 1);
                    i = end + 1;
                } else {
                    const qsizetype start = i;
                    while (i < s.size() && (s.at(i).isLetterOrNumber() || s.at(i) == u'_' || s.at(i) == u'$'))
                        ++i;
                    t.text = s.mid(start, i - start);
                }
                t.kind = Token::Name;
            } else if (c == u'(' || c == u')') {
                t.kind = c == u'(' ? Token::LParen : Token::RParen;
                t.text = c;
                ++i;
            } else if (c == u'<' || c == u'>' || c == u'=') {
                const qsizetype start = i++;
                if (i < s.size() && (s.at(i) == u'=' || (c == u'<' && s.at(i) == u'>')))
                    ++i;
                t.kind = Token::Op;
                t.text = s.mid(start, i - start);
            } else {
                fail(QStringLiteral("unexpected character '%1'").arg(c));
            }
            m_tokens.push_back(t);
        }
        // The End sentinel closes every token list, so peek at the end of the text sees End.
        m_tokens.push_back(Token{});
    }

    const Token& peek() const { return m_tokens[m_pos]; }
    Token take() { return m_tokens[m_pos++]; }
    bool isWord(const Token& t, const char* word) const
    {
        return t.kind == Token::Name && t.text.compare(QLatin1StringView(word), Qt::CaseInsensitive) == 0;
    }

    // Left-associative: "A = 1 OR B = 2 OR C = 3" becomes (A OR B) OR C. Each closure holds copies
    // of its operands, and || skips the right one once the left matches.
    Fn parseOr()
    {
        Fn left = parseAnd();
        while (isWord(peek(), "or")) {
            take();
            Fn right = parseAnd();
            left = [left, right](const RecordView& r) { return left(r) || right(r); };
        }
        return left;
    }

    // AND binds tighter than OR, so "A = 1 OR B = 2 AND C = 3" reads as A OR (B AND C).
    Fn parseAnd()
    {
        Fn left = parseNot();
        while (isWord(peek(), "and")) {
            take();
            Fn right = parseNot();
            left = [left, right](const RecordView& r) { return left(r) && right(r); };
        }
        return left;
    }

    // NOT covers only the next NOT, group or comparison: "NOT A = 1 AND B = 2" negates A = 1
    // alone.
    Fn parseNot()
    {
        if (isWord(peek(), "not")) {
            take();
            Fn inner = parseNot();
            return [inner](const RecordView& r) { return !inner(r); };
        }
        if (peek().kind == Token::LParen) {
            take();
            Fn inner = parseOr();
            if (take().kind != Token::RParen)
                fail(QStringLiteral("missing ')'"));
            return inner;
        }
        return parseComparison();
    }

    // The field name must come first, so a literal on the left, as in "'3' = COD", fails. An
    // unknown name throws fieldNotFound rather than a syntax error.
    Fn parseComparison()
    {
        const Token name = take();
        if (name.kind != Token::Name)
            fail(QStringLiteral("a field name was expected"));
        const int field = m_dataSet.fieldIndex(name.text);
        if (field < 0)
            throw DataSetError::fieldNotFound(m_dataSet.name(), name.text);
        // IS NULL and IS NOT NULL test nullness alone; negate flips the result.
        if (isWord(peek(), "is")) {
            take();
            bool negate = false;
            if (isWord(peek(), "not")) {
                take();
                negate = true;
            }
            if (!isWord(take(), "null"))
                fail(QStringLiteral("NULL expected after IS"));
            return [field, negate](const RecordView& r) { return r.value(field).isNull() != negate; };
        }
        bool negateLike = false;
        if (isWord(peek(), "not")) {
            take();
            negateLike = true;
            if (!isWord(peek(), "like"))
                fail(QStringLiteral("LIKE expected after NOT"));
        }
        // In the pattern % becomes .*, _ one character and everything else is escaped; anchoring
        // makes '%12%' match any text holding 12, while '12' matches only the text 12.
        // DotMatchesEverything lets % and _ span line ends. Values are matched through their text
        // form, whatever the field's type.
        if (isWord(peek(), "like")) {
            take();
            const Token pattern = take();
            if (pattern.kind != Token::Text)
                fail(QStringLiteral("a quoted pattern was expected after LIKE"));
            QString rx;
            for (QChar c : pattern.text) {
                if (c == u'%')
                    rx += QStringLiteral(".*");
                else if (c == u'_')
                    rx += u'.';
                else
                    rx += QRegularExpression::escape(QString(c));
            }
            QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                                  QRegularExpression::DotMatchesEverythingOption |
                                      (m_noCase ? QRegularExpression::CaseInsensitiveOption
                                                : QRegularExpression::NoPatternOption));
            return [field, re, negateLike](const RecordView& r) {
                const db::Value v = r.value(field);
                // A null value matches neither LIKE nor NOT LIKE.
                if (v.isNull())
                    return false;
                return re.match(v.toString()).hasMatch() != negateLike;
            };
        }
        const Token op = take();
        if (op.kind != Token::Op)
            fail(QStringLiteral("a comparison was expected after %1").arg(quotedText(name.text)));
        const Token literal = take();
        if (literal.kind != Token::Text && literal.kind != Token::Number)
            fail(QStringLiteral("a value was expected after %1").arg(quotedText(op.text)));
        // The literal goes through the field's normalizedValue once, here, and every record is
        // then compared with that one result.
        db::Value wanted(literal.text);
        try {
            wanted = m_dataSet.normalizedValue(field, wanted);
        } catch (const DataSetError&) {
            // A value that the field cannot hold matches no record.
            return [](const RecordView&) { return false; };
        }
        const QString o = op.text;
        const bool noCase = m_noCase;
        return [field, wanted, o, noCase](const RecordView& r) {
            const db::Value v = r.value(field);
            // A null value fails every comparison, <> included, so "COD <> 3" also leaves out the
            // records with no COD.
            if (v.isNull())
                return false;
            // The sign of c orders the record's value against the literal; the last return serves
            // ">=".
            const int c = compareValues(v, wanted, noCase);
            if (o == u"=")
                return c == 0;
            if (o == u"<>")
                return c != 0;
            if (o == u"<")
                return c < 0;
            if (o == u">")
                return c > 0;
            if (o == u"<=")
                return c <= 0;
            return c >= 0;
        };
    }

    const ClientDataSet& m_dataSet;
    const QString& m_text;
    bool m_noCase;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
};

} // namespace

// A blank or all-space expression removes the filter. Otherwise the text is parsed before
// setFilter, so an invalid one throws and leaves the filter in force and m_filterText as they
// were.
void ClientDataSet::setFilterText(const QString& expression, bool caseInsensitive)
{
    if (expression.trimmed().isEmpty()) {
        setFilter(nullptr);
        return;
    }
    FilterFunction f = Parser(*this, expression, caseInsensitive).parse();
    setFilter(std::move(f));
    m_filterText = expression;
}

} // namespace data
