#pragma once

#include <memory>

#include <QLocale>

class QTranslator;

namespace core {

// The toolkit's own texts in Portuguese (Brazil): the standard buttons ("Cancelar"), the
// folder chooser ("Examinar", "Escolher"), the print and save dialogs. Loads Qt's pt_BR
// catalogue from the toolkit's translations folder (the Debian package
// qt6-translations-l10n) and makes pt_BR the toolkit's default locale, so its dialogs write
// dates and numbers the Brazilian way; the process locale plays no part. Installed for the
// object's lifetime (the earlier default locale comes back with its end); needs the
// application object; UI thread only.
class TraducoesQt {
public:
    TraducoesQt();
    ~TraducoesQt();
    TraducoesQt(const TraducoesQt&) = delete;
    TraducoesQt& operator=(const TraducoesQt&) = delete;

    // False when the catalogue is not installed: the toolkit's texts stay in English.
    bool carregadas() const { return m_carregadas; }

private:
    std::unique_ptr<QTranslator> m_tradutor;
    QLocale m_localeAnterior;
    bool m_carregadas = false;
};

} // namespace core
