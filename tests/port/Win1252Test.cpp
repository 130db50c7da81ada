/*
 * Tests the conversions between Windows-1252 bytes and Qt text: decoding and encoding whole
 * buffers with a lossless flag, looking up single bytes and characters, and changing case for
 * ASCII only. The tests check that all 256 bytes survive a decode and then an encode, that the
 * upper range matches a table, and that characters with no byte become '?' and clear the flag.
 */
#include <gtest/gtest.h>

#include "port/Win1252.h"
#include "support/PrintQt.h"

namespace {

TEST(Win1252Test, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = port::fromWin1252(all);
    // Exactly 256 characters means each byte decoded to one character, with none dropped or
    // merged.
    ASSERT_EQ(text.size(), 256);
    // The flag starts false, so the later EXPECT_TRUE shows that toWin1252 set it.
    bool lossless = false;
    EXPECT_EQ(port::toWin1252(text, &lossless), all);
    EXPECT_TRUE(lossless);
}

TEST(Win1252Test, HighRangeFollowsTheCodePage)
{
    struct Row {
        unsigned char byte;
        char16_t unicode;
    };
    const Row rows[] = {
        {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026},
        {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039},
        {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018},
        {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014},
        {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
        {0x9E, 0x017E}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xC7, 0x00C7}, {0xE3, 0x00E3}, {0xBA, 0x00BA},
        {0xFF, 0x00FF}, {0x41, 0x0041},
    };
    for (const Row& row : rows) {
        // Tags each failure with the byte under test, since every pass of the loop makes the same
        // checks.
        SCOPED_TRACE(int(row.byte));
        EXPECT_EQ(port::win1252ToChar(row.byte).unicode(), row.unicode);
        // charToWin1252 returns an int, with -1 where a character has no byte, so the byte is
        // widened before the comparison.
        EXPECT_EQ(port::charToWin1252(row.unicode), int(row.byte));
    }
}

TEST(Win1252Test, PortugueseTextAndEuro)
{
    const QString text = QStringLiteral("AÇÃO É ÚTIL €");
    const QByteArray bytes = port::toWin1252(text);
    EXPECT_EQ(bytes, QByteArray("A\xC7\xC3O \xC9 \xDATIL \x80"));
    EXPECT_EQ(port::fromWin1252(bytes), text);
}

TEST(Win1252Test, UnmappableCharactersBecomeQuestionMarks)
{
    // The flag starts true, so the later EXPECT_FALSE shows that toWin1252 cleared it.
    bool lossless = true;
    // U+0100 (Ā) and U+1F600 (outside the BMP, one '?' for the surrogate pair).
    const QString text = QStringLiteral("a") + QChar(0x0100) + QString::fromUcs4(U"\U0001F600") + u'b';
    EXPECT_EQ(port::toWin1252(text, &lossless), QByteArray("a??b"));
    EXPECT_FALSE(lossless);
    EXPECT_EQ(port::charToWin1252(0x0100), -1);
    EXPECT_EQ(port::charToWin1252(0x0080), -1); // C1 0x80 is not a byte of the code page: 0x80 is €
}

TEST(Win1252Test, CaseChangesOnlyAscii)
{
    // Only a–z change case; the accented letters keep their case in both directions.
    EXPECT_EQ(port::asciiUpper(u"ação é útil xyz"), QStringLiteral("AçãO é úTIL XYZ"));
    EXPECT_EQ(port::asciiLower(u"AÇÃO É ÚTIL XYZ"), QStringLiteral("aÇÃo É Útil xyz"));
}

} // namespace
