/*
 * A modal dialog that edits the report's current layout in place. A tree of page, bands and
 * elements sits on the left, with a form of the selected node's properties under it, and on the
 * right a preview that is prepared again after each change. Each tree item stores an index into
 * m_nodes. Each Node locates its target by layout, band and a path of child indices, and the
 * element is found again from that path whenever it is needed. Every change to names, kinds or
 * structure rebuilds the tree and reselects the matching node. Names reached by the print code are
 * marked, and renaming or deleting them asks for confirmation first.
 */
#include "report/ReportDesigner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "port/MessageService.h"
#include "report/Report.h"
#include "report/ReportPreview.h"

namespace report {

namespace {

// The root item's caption; select() also accepts it as a name for the root.
const QString kPagina = QStringLiteral("Página");

// The order must follow ElementKind, since int(e.kind) indexes this list and a chosen index is
// cast back to ElementKind.
const QStringList kKinds = {QStringLiteral("Label"),    QStringLiteral("Field"),     QStringLiteral("Memo"),
                            QStringLiteral("Calc"),     QStringLiteral("SystemVar"), QStringLiteral("Image"),
                            QStringLiteral("Line"),     QStringLiteral("Box"),       QStringLiteral("Region"),
                            QStringLiteral("SubReport")};
// Like kKinds, these lists are indexed by enum value in both directions: kAligns by HAlign,
// kResets by CalcReset, kOrientations by Orientation.
const QStringList kAligns = {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right"),
                             QStringLiteral("Justify")};
const QStringList kResets = {QStringLiteral("Report"), QStringLiteral("Page"), QStringLiteral("Group")};
const QStringList kOrientations = {QStringLiteral("Portrait"), QStringLiteral("Landscape")};

// This order is the order of the form's rows for an element, and each entry is the key that
// property() and setProperty() understand.
const QStringList kElementProperties = {QStringLiteral("name"),       QStringLiteral("kind"),
                                        QStringLiteral("x"),          QStringLiteral("y"),
                                        QStringLiteral("width"),      QStringLiteral("height"),
                                        QStringLiteral("fontFamily"), QStringLiteral("fontSize"),
                                        QStringLiteral("bold"),       QStringLiteral("italic"),
                                        QStringLiteral("underline"),  QStringLiteral("align"),
                                        QStringLiteral("text"),       QStringLiteral("pipeline"),
                                        QStringLiteral("field"),      QStringLiteral("displayFormat"),
                                        QStringLiteral("visible"),    QStringLiteral("wordWrap"),
                                        QStringLiteral("stretch"),    QStringLiteral("border"),
                                        QStringLiteral("reset"),      QStringLiteral("resetGroup")};
const QStringList kPageProperties = {QStringLiteral("orientation"), QStringLiteral("marginLeft"),
                                     QStringLiteral("marginTop"), QStringLiteral("marginRight"),
                                     QStringLiteral("marginBottom")};
const QStringList kBandProperties = {QStringLiteral("height"), QStringLiteral("visible")};

// Properties named here are edited with a check box and read with toBool().
bool isBool(const QString& p)
{
    return p == QLatin1String("bold") || p == QLatin1String("italic") || p == QLatin1String("underline") ||
           p == QLatin1String("visible") || p == QLatin1String("wordWrap") || p == QLatin1String("stretch") ||
           p == QLatin1String("border");
}
// The "margin" prefix covers all four page margins. Every number listed here is later rejected by
// setProperty if negative.
bool isNumber(const QString& p)
{
    return p == QLatin1String("x") || p == QLatin1String("y") || p == QLatin1String("width") ||
           p == QLatin1String("height") || p == QLatin1String("fontSize") ||
           p.startsWith(QLatin1String("margin"));
}
// Only these properties get a combo box, and their values are checked against the list; everything
// else returns null.
const QStringList* choicesOf(const QString& p)
{
    if (p == QLatin1String("kind"))
        return &kKinds;
    if (p == QLatin1String("align"))
        return &kAligns;
    if (p == QLatin1String("reset"))
        return &kResets;
    if (p == QLatin1String("orientation"))
        return &kOrientations;
    return nullptr;
}

// A choice given as its text or its position.
int choiceIndex(const QStringList& choices, const QVariant& value)
{
    // A string is matched by its exact, case-sensitive text: "Center" gives 1, "center" gives -1.
    // A number is taken as a position: 3 in kAligns gives 3, 4 gives -1. A string "1" counts as
    // text, so it gives -1.
    if (value.typeId() == QMetaType::QString)
        return int(choices.indexOf(value.toString()));
    bool ok = false;
    const int i = value.toInt(&ok);
    return ok && i >= 0 && i < choices.size() ? i : -1;
}

// Declared first because nameInElements and nameInUse call each other, through sub-reports.
bool nameInUse(const ReportLayout& layout, const QString& name);

// Compares names case-insensitively and descends into children at every depth.
bool nameInElements(const std::vector<Element>& elements, const QString& name)
{
    for (const Element& e : elements) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0 || nameInElements(e.children, name))
            return true;
        // Sub-reports are searched through all of their bands and groups, so a name is unique
        // across the whole report tree.
        if (e.subReport && nameInUse(*e.subReport, name))
            return true;
    }
    return false;
}

bool nameInUse(const ReportLayout& layout, const QString& name)
{
    // All five fixed bands are checked, then each group's header and footer, and each band's and
    // group's own name.
    const Band* bands[] = {&layout.title, &layout.pageHeader, &layout.detail, &layout.pageFooter,
                           &layout.summary};
    for (const Band* b : bands)
        if (b->name.compare(name, Qt::CaseInsensitive) == 0 || nameInElements(b->elements, name))
            return true;
    for (const Group& g : layout.groups)
        if (g.name.compare(name, Qt::CaseInsensitive) == 0 || nameInElements(g.header.elements, name) ||
            nameInElements(g.footer.elements, name))
            return true;
    return false;
}

} // namespace

ReportDesigner::ReportDesigner(Report& report, QWidget* parent) : QDialog(parent), m_report(report)
{
    setWindowTitle(QStringLiteral("Desenho do Relatório - ") + report.name());
    // A copy of the names, taken once; later code names reach the dialog only through
    // setCodeNames.
    m_codeNames = report.codeNames();

    m_tree = new QTreeWidget(this);
    m_tree->setHeaderLabels({QStringLiteral("Relatório"), QStringLiteral("Nome")});
    // While rebuildTree clears and refills the tree, the signal fires with m_nodes half built.
    // m_filling mutes it, and rebuildTree shows the properties itself when it is done.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_filling)
            showProperties();
    });
    auto* adicionar = new QPushButton(QStringLiteral("Adicionar"), this);
    auto* excluir = new QPushButton(QStringLiteral("Excluir"), this);
    auto* duplicar = new QPushButton(QStringLiteral("Duplicar"), this);
    connect(adicionar, &QPushButton::clicked, this, &ReportDesigner::addElement);
    connect(excluir, &QPushButton::clicked, this, &ReportDesigner::deleteElement);
    connect(duplicar, &QPushButton::clicked, this, &ReportDesigner::duplicateElement);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(adicionar);
    botoes->addWidget(excluir);
    botoes->addWidget(duplicar);

    m_editor = new QWidget(this);
    m_form = new QFormLayout(m_editor);

    auto* esquerda = new QWidget(this);
    auto* colunaEsquerda = new QVBoxLayout(esquerda);
    colunaEsquerda->addWidget(m_tree, 2);
    colunaEsquerda->addLayout(botoes);
    colunaEsquerda->addWidget(m_editor, 3);

    m_preview = new ReportPreviewWidget(this);
    auto* divisor = new QSplitter(this);
    divisor->addWidget(esquerda);
    divisor->addWidget(m_preview);
    divisor->setStretchFactor(1, 2);

    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(fechar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(divisor, 1);
    principal->addLayout(rodape);
    resize(1100, 700);

    // The tree is built first; it selects the page root and fills the form, then the first preview
    // is prepared.
    rebuildTree();
    refreshPreview();
}

void ReportDesigner::setCodeNames(const std::set<QString>& names)
{
    // Names are lowered here so that isCodeName, which lowers its argument, matches regardless of
    // case.
    m_codeNames.clear();
    for (const QString& n : names)
        m_codeNames.insert(n.toLower());
    rebuildTree();
}

bool ReportDesigner::isCodeName(const QString& name) const
{
    return m_codeNames.count(name.toLower()) > 0;
}

QTreeWidgetItem* ReportDesigner::newItem(QTreeWidgetItem* parent, const QString& caption, const QString& name,
                                         Node node)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, caption);
    item->setText(1, name);
    // Only the shown text gets the " *" suffix; the bare name is kept below for select().
    if (!name.isEmpty() && isCodeName(name)) {
        // Marked: the print code reaches this name.
        QFont f = item->font(1);
        f.setBold(true);
        item->setFont(1, f);
        item->setText(1, name + QStringLiteral(" *"));
        item->setToolTip(1, QStringLiteral("Nome usado pelo programa"));
    }
    // Column 0's user data is this item's index into m_nodes, which is valid until the next
    // rebuild. Column 1's user data is the unmarked name.
    item->setData(0, Qt::UserRole, int(m_nodes.size()));
    item->setData(1, Qt::UserRole, name);
    m_nodes.push_back(std::move(node));
    return item;
}

void ReportDesigner::addElements(QTreeWidgetItem* parent, ReportLayout* layout, Band* band,
                                 std::vector<int> path, std::vector<Element>& elements)
{
    for (int i = 0; i < int(elements.size()); ++i) {
        Element& e = elements[size_t(i)];
        // Each element's path is its parent's path plus its own index; for example, the second
        // child of a band's first element is {0, 1}.
        std::vector<int> p = path;
        p.push_back(i);
        QTreeWidgetItem* item =
            newItem(parent, kKinds.value(int(e.kind)), e.name, {Node::Type::Element, layout, band, p});
        addElements(item, layout, band, p, e.children);
        // A sub-report's bands are listed under its element, with nodes pointing at the
        // sub-layout. Only title, detail, groups and summary are listed, in that order.
        if (e.subReport) {
            ReportLayout* sub = e.subReport.get();
            addBand(item, sub, &sub->title, QStringLiteral("Título"));
            addBand(item, sub, &sub->detail, QStringLiteral("Detalhe"));
            for (Group& g : sub->groups) {
                addBand(item, sub, &g.header, QStringLiteral("Cabeçalho do Grupo ") + g.name);
                addBand(item, sub, &g.footer, QStringLiteral("Rodapé do Grupo ") + g.name);
            }
            addBand(item, sub, &sub->summary, QStringLiteral("Sumário"));
        }
    }
}

void ReportDesigner::addBand(QTreeWidgetItem* parent, ReportLayout* layout, Band* band,
                             const QString& caption)
{
    // A band node has an empty path; its elements start new paths at their own indices.
    QTreeWidgetItem* item = newItem(parent, caption, band->name, {Node::Type::Band, layout, band, {}});
    addElements(item, layout, band, {}, band->elements);
}

void ReportDesigner::rebuildTree(const Node* keep)
{
    // The node to keep is copied before m_nodes is cleared, so a pointer into m_nodes would still
    // be read correctly.
    Node manter;
    if (keep)
        manter = *keep;
    m_filling = true;
    m_tree->clear();
    m_nodes.clear();
    ReportLayout& l = m_report.layout();
    // Bands are listed in print order: title, page header, group headers, detail, group footers,
    // summary, then page footer last.
    QTreeWidgetItem* pagina = newItem(nullptr, kPagina, l.name, {Node::Type::Page, &l, nullptr, {}});
    addBand(pagina, &l, &l.title, QStringLiteral("Título"));
    addBand(pagina, &l, &l.pageHeader, QStringLiteral("Cabeçalho"));
    for (Group& g : l.groups)
        addBand(pagina, &l, &g.header, QStringLiteral("Cabeçalho do Grupo ") + g.name);
    addBand(pagina, &l, &l.detail, QStringLiteral("Detalhe"));
    // Footers are listed in reverse, so the innermost group's footer comes first, as groups close
    // inside out.
    for (auto g = l.groups.rbegin(); g != l.groups.rend(); ++g)
        addBand(pagina, &l, &g->footer, QStringLiteral("Rodapé do Grupo ") + g->name);
    addBand(pagina, &l, &l.summary, QStringLiteral("Sumário"));
    addBand(pagina, &l, &l.pageFooter, QStringLiteral("Rodapé"));
    m_tree->expandAll();
    m_filling = false;

    QTreeWidgetItem* alvo = pagina;
    if (keep) {
        // The node is matched on type, layout, band and path. When nothing matches, for example a
        // stale path, the page root is selected.
        for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
            const Node& n = m_nodes[size_t((*it)->data(0, Qt::UserRole).toInt())];
            if (n.type == manter.type && n.layout == manter.layout && n.band == manter.band &&
                n.path == manter.path) {
                alvo = *it;
                break;
            }
        }
    }
    // The explicit showProperties call makes sure the form matches the selection even when no
    // change signal reaches it.
    m_tree->setCurrentItem(alvo);
    showProperties();
}

ReportDesigner::Node* ReportDesigner::currentNode()
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return nullptr;
    // Valid only until the next rebuild, which clears and refills m_nodes.
    return &m_nodes[size_t(item->data(0, Qt::UserRole).toInt())];
}

std::vector<Element>* ReportDesigner::containerOf(const Node& node)
{
    // Page and band nodes have no containing element list.
    if (node.type != Node::Type::Element || !node.band)
        return nullptr;
    std::vector<Element>* v = &node.band->elements;
    // Walks every index but the last. For path {2, 0, 1} this goes to
    // elements[2].children[0].children, and elementOf then takes index 1 from that list.
    for (size_t i = 0; i + 1 < node.path.size(); ++i)
        v = &(*v)[size_t(node.path[i])].children;
    return v;
}

Element* ReportDesigner::elementOf(const Node& node)
{
    std::vector<Element>* v = containerOf(node);
    // A path pointing past the end of its list gives null instead of an element.
    if (!v || node.path.empty() || node.path.back() >= int(v->size()))
        return nullptr;
    return &(*v)[size_t(node.path.back())];
}

Element* ReportDesigner::currentElement()
{
    Node* n = currentNode();
    return n ? elementOf(*n) : nullptr;
}

bool ReportDesigner::select(const QString& name)
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const QString nome = (*it)->data(1, Qt::UserRole).toString();
        // "Página" matches only the root, by its caption. Any other name is compared
        // case-insensitively with the stored, unmarked name, and the first match in tree order
        // wins.
        if ((name == kPagina && (*it)->text(0) == kPagina) ||
            (!nome.isEmpty() && nome.compare(name, Qt::CaseInsensitive) == 0)) {
            m_tree->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

QString ReportDesigner::uniqueName(const QString& base) const
{
    // Tries suffixes from 1 upward: "ppLabel1", then "ppLabel2", and so on, taking the first that
    // nameInUse finds nowhere in the layout, sub-reports included.
    for (int i = 1;; ++i) {
        const QString nome = base + QString::number(i);
        if (!nameInUse(m_report.layout(), nome))
            return nome;
    }
}

bool ReportDesigner::confirmCodeName(const QString& name, const QString& question)
{
    // Names the program does not use pass without a question.
    if (!isCodeName(name))
        return true;
    // "No" is the default button, so pressing Enter keeps the element; only "Yes" returns true.
    return port::MessageService::current().show(
               port::Message::of(QStringLiteral("Atenção"),
                                 QStringLiteral("O Elemento \"") + name +
                                     QStringLiteral("\" é Usado pelo Programa.\r") + question,
                                 port::MsgIcon::Question, port::MsgButton::Yes | port::MsgButton::No,
                                 port::MsgButton::No)) == port::MsgButton::Yes;
}

// Reads from the current node. No node, or a property that does not apply to the node's type,
// gives an empty QVariant.
QVariant ReportDesigner::property(const QString& p)
{
    Node* n = currentNode();
    if (!n)
        return {};
    if (n->type == Node::Type::Page) {
        const PageSetup& s = n->layout->page;
        // Choice properties are returned as their text, which is what the combo box selects with
        // setCurrentText.
        if (p == QLatin1String("orientation"))
            return kOrientations[int(s.orientation)];
        if (p == QLatin1String("marginLeft"))
            return s.marginLeft;
        if (p == QLatin1String("marginTop"))
            return s.marginTop;
        if (p == QLatin1String("marginRight"))
            return s.marginRight;
        if (p == QLatin1String("marginBottom"))
            return s.marginBottom;
        return {};
    }
    if (n->type == Node::Type::Band) {
        if (p == QLatin1String("height"))
            return n->band->height;
        if (p == QLatin1String("visible"))
            return n->band->visible;
        return {};
    }
    const Element* e = elementOf(*n);
    if (!e)
        return {};
    if (p == QLatin1String("name"))
        return e->name;
    if (p == QLatin1String("kind"))
        return kKinds[int(e->kind)];
    if (p == QLatin1String("x"))
        return e->rect.x();
    if (p == QLatin1String("y"))
        return e->rect.y();
    if (p == QLatin1String("width"))
        return e->rect.width();
    if (p == QLatin1String("height"))
        return e->rect.height();
    if (p == QLatin1String("fontFamily"))
        return e->font.family;
    if (p == QLatin1String("fontSize"))
        return e->font.pointSize;
    if (p == QLatin1String("bold"))
        return e->font.bold;
    if (p == QLatin1String("italic"))
        return e->font.italic;
    if (p == QLatin1String("underline"))
        return e->font.underline;
    if (p == QLatin1String("align"))
        return kAligns[int(e->align)];
    if (p == QLatin1String("text"))
        return e->text;
    if (p == QLatin1String("pipeline"))
        return e->pipeline;
    if (p == QLatin1String("field"))
        return e->field;
    if (p == QLatin1String("displayFormat"))
        return e->displayFormat;
    if (p == QLatin1String("visible"))
        return e->visible;
    if (p == QLatin1String("wordWrap"))
        return e->wordWrap;
    if (p == QLatin1String("stretch"))
        return e->stretch;
    if (p == QLatin1String("border"))
        return e->border;
    if (p == QLatin1String("reset"))
        return kResets[int(e->reset)];
    if (p == QLatin1String("resetGroup"))
        return e->resetGroup;
    return {};
}

bool ReportDesigner::setProperty(const QString& p, const QVariant& value)
{
    Node* n = currentNode();
    if (!n)
        return false;
    // A choice that is not in its list rejects the whole call before anything changes.
    const QStringList* choices = choicesOf(p);
    const int choice = choices ? choiceIndex(*choices, value) : -1;
    if (choices && choice < 0)
        return false;
    bool numberOk = true;
    const double number = isNumber(p) ? value.toDouble(&numberOk) : 0.0;
    // A number must parse and be non-negative, and fontSize must be above zero. For example, "abc"
    // for x fails the parse, and 0 for fontSize is refused.
    if (!numberOk || (isNumber(p) && (number < 0 || (p == QLatin1String("fontSize") && number <= 0))))
        return false;

    // Page and band changes leave the tree as it is and only prepare the preview again.
    if (n->type == Node::Type::Page) {
        PageSetup& s = n->layout->page;
        if (p == QLatin1String("orientation"))
            s.orientation = Orientation(choice);
        else if (p == QLatin1String("marginLeft"))
            s.marginLeft = number;
        else if (p == QLatin1String("marginTop"))
            s.marginTop = number;
        else if (p == QLatin1String("marginRight"))
            s.marginRight = number;
        else if (p == QLatin1String("marginBottom"))
            s.marginBottom = number;
        else
            return false;
        refreshPreview();
        return true;
    }
    if (n->type == Node::Type::Band) {
        if (p == QLatin1String("height"))
            n->band->height = number;
        else if (p == QLatin1String("visible"))
            n->band->visible = value.toBool();
        else
            return false;
        refreshPreview();
        return true;
    }
    Element* e = elementOf(*n);
    if (!e)
        return false;
    if (p == QLatin1String("name")) {
        const QString nome = value.toString().trimmed();
        // A name equal to the current one apart from case skips the clash check and is taken
        // directly; for example, "ppLabel1" becomes "PPLABEL1".
        if (nome.isEmpty() || nome.compare(e->name, Qt::CaseInsensitive) == 0) {
            if (nome.isEmpty())
                return false;
            e->name = nome;
        } else {
            // The clash check covers the whole layout, sub-reports included, ignoring case.
            if (nameInUse(m_report.layout(), nome)) {
                port::MessageService::current().warning(
                    QStringLiteral("Já existe um Elemento com o Nome \"") + nome + QStringLiteral("\""));
                return false;
            }
            // The question is about the old name: renaming it would cut off the code that reaches
            // it.
            if (!confirmCodeName(e->name, QStringLiteral("Deseja Renomeá-lo?")))
                return false;
            e->name = nome;
        }
        // The tree shows the name, so it is rebuilt. n points into m_nodes, which the rebuild
        // clears, so a copy is passed instead.
        const Node keep = *n;
        rebuildTree(&keep);
        refreshPreview();
        return true;
    }
    if (p == QLatin1String("kind")) {
        // Switching to SubReport is allowed only for an element that already carries its own
        // layout.
        if (ElementKind(choice) == ElementKind::SubReport && !e->subReport)
            return false; // a sub-report needs its own layout: not made here
        e->kind = ElementKind(choice);
    } else if (p == QLatin1String("x"))
        e->rect.moveLeft(number);
    else if (p == QLatin1String("y"))
        e->rect.moveTop(number);
    else if (p == QLatin1String("width"))
        e->rect.setWidth(number);
    else if (p == QLatin1String("height"))
        e->rect.setHeight(number);
    else if (p == QLatin1String("fontFamily"))
        e->font.family = value.toString();
    else if (p == QLatin1String("fontSize"))
        e->font.pointSize = number;
    else if (p == QLatin1String("bold"))
        e->font.bold = value.toBool();
    else if (p == QLatin1String("italic"))
        e->font.italic = value.toBool();
    else if (p == QLatin1String("underline"))
        e->font.underline = value.toBool();
    else if (p == QLatin1String("align"))
        e->align = HAlign(choice);
    else if (p == QLatin1String("text"))
        e->text = value.toString();
    else if (p == QLatin1String("pipeline"))
        e->pipeline = value.toString();
    else if (p == QLatin1String("field"))
        e->field = value.toString();
    else if (p == QLatin1String("displayFormat"))
        e->displayFormat = value.toString();
    else if (p == QLatin1String("visible"))
        e->visible = value.toBool();
    else if (p == QLatin1String("wordWrap"))
        e->wordWrap = value.toBool();
    else if (p == QLatin1String("stretch"))
        e->stretch = value.toBool();
    else if (p == QLatin1String("border"))
        e->border = value.toBool();
    else if (p == QLatin1String("reset"))
        e->reset = CalcReset(choice);
    else if (p == QLatin1String("resetGroup"))
        e->resetGroup = value.toString();
    else
        return false;
    // Only a kind change alters the tree, because the caption shows the kind; other properties
    // refresh just the preview.
    if (p == QLatin1String("kind")) {
        const Node keep = *n;
        rebuildTree(&keep);
    }
    refreshPreview();
    return true;
}

bool ReportDesigner::addElement()
{
    Node* n = currentNode();
    // The page root takes no elements; only bands and elements do.
    if (!n || n->type == Node::Type::Page)
        return false;
    Node novo = *n;
    std::vector<Element>* destino = nullptr;
    // Selecting a band adds to its top level; a Region adds to its children; any other element
    // adds a sibling next to it.
    if (n->type == Node::Type::Band) {
        destino = &n->band->elements;
        novo.path = {};
    } else if (Element* e = elementOf(*n); e && e->kind == ElementKind::Region) {
        destino = &e->children;
    } else {
        destino = containerOf(*n);
        novo.path.pop_back();
    }
    // The new label gets a name unique in the whole layout and is placed at the origin of its
    // container.
    Element label =
        Element::label(uniqueName(QStringLiteral("ppLabel")), {0, 0, 30, 5}, QStringLiteral("Label"));
    destino->push_back(std::move(label));
    novo.type = Node::Type::Element;
    // The new element was appended, so its path ends at the last index.
    novo.path.push_back(int(destino->size()) - 1);
    rebuildTree(&novo);
    refreshPreview();
    return true;
}

bool ReportDesigner::deleteElement()
{
    Node* n = currentNode();
    Element* e = n ? elementOf(*n) : nullptr;
    // Only element nodes can be deleted, and names used by code must be confirmed first.
    if (!e || !confirmCodeName(e->name, QStringLiteral("Deseja Excluí-lo?")))
        return false;
    std::vector<Element>* v = containerOf(*n);
    // n is still valid here, because the tree has not been rebuilt yet.
    v->erase(v->begin() + n->path.back());
    Node pai = *n;
    pai.path.pop_back();
    // After deleting a top-level element its band is selected; after deleting a nested one its
    // parent element is selected.
    if (pai.path.empty())
        pai.type = Node::Type::Band;
    rebuildTree(&pai);
    refreshPreview();
    return true;
}

bool ReportDesigner::duplicateElement()
{
    Node* n = currentNode();
    Element* e = n ? elementOf(*n) : nullptr;
    if (!e)
        return false;
    // The copy shares the original's sub-report through the shared pointer, so a sub-report is
    // given its own deep copy.
    Element copia = *e;
    if (copia.subReport)
        copia.subReport = std::make_shared<ReportLayout>(copia.subReport->deepCopy());
    // For example, "ppLabel1" becomes "ppLabel1_1" if that name is free, and an unnamed element
    // becomes "ppElement1".
    copia.name = uniqueName(e->name.isEmpty() ? QStringLiteral("ppElement") : e->name + QStringLiteral("_"));
    // Names inside a copied region or sub-report would clash with the originals' names.
    std::function<void(std::vector<Element>&)> renomeia = [&](std::vector<Element>& filhos) {
        for (Element& f : filhos) {
            // The recursion goes through children at every depth, giving each its own name plus
            // "_" and the first free number.
            f.name = uniqueName(f.name + QStringLiteral("_"));
            renomeia(f.children);
        }
    };
    renomeia(copia.children);
    // The copy is offset by 2 in both directions so it can be seen beside the original.
    copia.rect.translate(2, 2);
    std::vector<Element>* v = containerOf(*n);
    // The copy goes right after the original, so later siblings move up by one index.
    const int posicao = n->path.back() + 1;
    Node novo = *n;
    v->insert(v->begin() + posicao, std::move(copia));
    novo.path.back() = posicao;
    rebuildTree(&novo);
    refreshPreview();
    return true;
}

void ReportDesigner::refreshPreview()
{
    // prepare() can throw, for example UndrawableText or PreparationCancelled. The preview then
    // goes blank and shows the error as a tooltip, so the designer stays usable with a layout that
    // cannot print.
    try {
        m_preview->setReport(m_report.prepare());
        m_preview->setToolTip(QString());
    } catch (const std::exception& e) {
        m_preview->setReport(PreparedReport());
        m_preview->setToolTip(QString::fromUtf8(e.what()));
    }
}

void ReportDesigner::showProperties()
{
    // The editor that changed a name or a kind is still in its signal: free the old editors later.
    while (m_form->rowCount() > 0) {
        // takeRow removes the row without deleting its widgets, which are freed below.
        const QFormLayout::TakeRowResult linha = m_form->takeRow(0);
        for (QLayoutItem* item : {linha.labelItem, linha.fieldItem}) {
            if (!item)
                continue;
            if (QWidget* w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
    }
    Node* n = currentNode();
    if (!n)
        return;
    // The rows follow the node's type: page settings, band height and visibility, or the full list
    // for an element.
    const QStringList& props = n->type == Node::Type::Page   ? kPageProperties
                               : n->type == Node::Type::Band ? kBandProperties
                                                             : kElementProperties;
    for (const QString& p : props) {
        const QVariant v = property(p);
        QWidget* w = nullptr;
        if (const QStringList* choices = choicesOf(p)) {
            auto* c = new QComboBox(m_editor);
            c->addItems(*choices);
            // The value is set before the connection, so filling the editor does not write
            // anything back.
            c->setCurrentText(v.toString());
            connect(c, &QComboBox::currentTextChanged, this,
                    [this, p](const QString& t) { setProperty(p, t); });
            w = c;
        } else if (isBool(p)) {
            auto* c = new QCheckBox(m_editor);
            c->setChecked(v.toBool());
            connect(c, &QCheckBox::toggled, this, [this, p](bool b) { setProperty(p, b); });
            w = c;
        } else if (isNumber(p)) {
            auto* s = new QDoubleSpinBox(m_editor);
            // The spin box keeps values between 0 and 1000; setProperty separately refuses
            // negative values.
            s->setRange(0, 1000);
            s->setDecimals(2);
            s->setValue(v.toDouble());
            connect(s, &QDoubleSpinBox::valueChanged, this, [this, p](double d) { setProperty(p, d); });
            w = s;
        } else {
            auto* e = new QLineEdit(v.toString(), m_editor);
            // editingFinished also fires on focus loss, so an unchanged text is skipped. A
            // rejected value, such as a name already in use, puts the stored value back in the
            // field.
            connect(e, &QLineEdit::editingFinished, this, [this, p, e] {
                if (property(p).toString() != e->text() && !setProperty(p, e->text()))
                    e->setText(property(p).toString());
            });
            w = e;
        }
        // Each editor is named after its property, so it can be found by that name.
        w->setObjectName(p);
        m_form->addRow(p, w);
    }
}

} // namespace report
