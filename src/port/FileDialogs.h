#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace port {

// The program's file choosers: always the toolkit's own dialog, whose texts the program
// translates, never the desktop's (its language is the desktop's). The modification dates of
// its list are written the Brazilian way (dd/mm/yyyy hh:nn), as every date of the program, and
// its kinds of file in Portuguese ("Pasta", "Arquivo PDF").
// Modal; UI thread only.

// A folder, or "" when cancelled.
QString chooseFolder(QWidget* parent, const QString& caption, const QString& start);
// A file to save to, or "" when cancelled; `proposed` is the folder and name first shown.
QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& proposed,
                       const QString& filter);

// Sets up a file dialog the way the choosers above do (tests look at it without showing it).
void prepareFileDialog(QFileDialog& dialog);

} // namespace port
