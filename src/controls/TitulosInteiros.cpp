#include "controls/TitulosInteiros.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>

namespace controls {

namespace {

constexpr const char* kNome = "TitulosInteiros";

// Watches one header and its model.
class TitulosInteiros : public QObject {
public:
    explicit TitulosInteiros(QHeaderView& cabecalho) : QObject(&cabecalho), m_cabecalho(cabecalho)
    {
        setObjectName(QString::fromLatin1(kNome));
        connect(&cabecalho, &QHeaderView::sectionCountChanged, this, [this] { alargar(); });
        cabecalho.installEventFilter(this);
        alargar();
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show)
            alargar();
        // A new font or style gives every column the default width again, once the header has
        // taken it in.
        else if (evento->type() == QEvent::FontChange || evento->type() == QEvent::StyleChange)
            QTimer::singleShot(0, this, [this] { alargar(); });
        return false;
    }

private:
    // Follows the model the header shows, for its title changes.
    void vigiarModelo()
    {
        if (m_cabecalho.model() == m_modelo)
            return;
        disconnect(m_titulosMudaram);
        disconnect(m_lidoDeNovo);
        m_modelo = m_cabecalho.model();
        if (!m_modelo)
            return;
        m_titulosMudaram = connect(m_modelo, &QAbstractItemModel::headerDataChanged, this,
                                   [this](Qt::Orientation o, int, int) {
                                       if (o == m_cabecalho.orientation())
                                           alargar();
                                   });
        // A model read again may bring other titles under as many columns.
        m_lidoDeNovo = connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { alargar(); });
    }

    void alargar()
    {
        vigiarModelo();
        for (int i = 0; i < m_cabecalho.count(); ++i) {
            if (m_cabecalho.isSectionHidden(i) || m_cabecalho.sectionResizeMode(i) != QHeaderView::Interactive)
                continue;
            const int titulo = m_cabecalho.sectionSizeHint(i);
            if (m_cabecalho.sectionSize(i) < titulo)
                m_cabecalho.resizeSection(i, titulo);
        }
    }

    QHeaderView& m_cabecalho;
    QPointer<QAbstractItemModel> m_modelo;
    QMetaObject::Connection m_titulosMudaram;
    QMetaObject::Connection m_lidoDeNovo;
};

} // namespace

void manterTitulosInteiros(QHeaderView& cabecalho)
{
    if (!cabecalho.findChild<QObject*>(QString::fromLatin1(kNome), Qt::FindDirectChildrenOnly))
        new TitulosInteiros(cabecalho);
}

} // namespace controls
