#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// Compares actual output byte for byte with the golden file at goldenPath (relative to the
// source folder, e.g. "tests/golden/engine/EMPENHO.XML"). On a mismatch it adds a test
// failure naming the first differing byte offset and writes the actual bytes beside the
// golden file as <golden>.actual. With env ZUNDREL_UPDATE_GOLDEN=1 it writes the golden file
// instead (review the diff before committing).
void expectGoldenBytes(const QByteArray& actual, const QString& goldenPath);

} // namespace testsupport
