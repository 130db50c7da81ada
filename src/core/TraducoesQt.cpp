/*
 * Switches the toolkit to Brazilian Portuguese for the object's lifetime. The constructor sets the
 * default locale and installs Qt's own catalogue if it loads, and the destructor undoes both.
 */
#include "core/TraducoesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace core {

TraducoesQt::TraducoesQt() : m_tradutor(std::make_unique<QTranslator>()), m_localeAnterior(QLocale())
{
    const QLocale ptBr(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(ptBr);
    // "qtbase" holds the texts of the widgets and dialogs this program uses.
    m_carregadas = m_tradutor->load(ptBr, QStringLiteral("qtbase"), QStringLiteral("_"),
                                    QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (m_carregadas)
        QCoreApplication::installTranslator(m_tradutor.get());
}

TraducoesQt::~TraducoesQt()
{
    // Only a translator that was actually installed is removed.
    if (m_carregadas)
        QCoreApplication::removeTranslator(m_tradutor.get());
    QLocale::setDefault(m_localeAnterior);
}

} // namespace core
