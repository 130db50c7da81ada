#pragma once

#include <set>
#include <vector>

#include <QDialog>
#include <QVariant>

#include "report/ReportLayout.h"

class QFormLayout;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace report {

class Report;
class ReportPreviewWidget;

// The designer of a report's layout: a tree of the page, bands, groups, sub-reports,
// elements and region children; a property editor of the selected node; adding, deleting
// and duplicating elements; a preview over the report's pipelines that follows every
// change. It edits the report's layout in place; keeping or dropping the changes is the
// caller's business. Names the print code reaches are marked in the tree, and deleting or
// renaming one asks first (port::MessageService). UI thread only.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    explicit ReportDesigner(Report& report, QWidget* parent = nullptr);

    // Names (any case) marked as reached by the print code; by default the report's own.
    void setCodeNames(const std::set<QString>& names);
    bool isCodeName(const QString& name) const;

    QTreeWidget* tree() const { return m_tree; }
    ReportPreviewWidget* preview() const { return m_preview; }

    // Selects the page (name "Página"), a band or an element by name; false when absent.
    bool select(const QString& name);
    // The element selected, or nullptr (the page or a band is selected).
    Element* currentElement();

    // Sets a property of the selected node and refreshes the preview; false when the node
    // has no such property, the value does not fit it, or the user kept a marked name.
    // Elements: name, kind, x, y, width, height (mm), fontFamily, fontSize, bold, italic,
    // underline, align, text, pipeline, field, displayFormat, visible, wordWrap, stretch,
    // border, reset, resetGroup. The page: orientation, marginLeft, marginTop, marginRight,
    // marginBottom. Bands: height, visible.
    bool setProperty(const QString& property, const QVariant& value);
    QVariant property(const QString& property);

    // A label in the selected band (or region, or beside the selected element).
    bool addElement();
    bool deleteElement();
    bool duplicateElement();

    void refreshPreview();

private:
    struct Node {
        enum class Type { Page, Band, Element } type = Type::Page;
        ReportLayout* layout = nullptr;
        Band* band = nullptr;
        std::vector<int> path; // element indexes: in the band, then in regions
    };
    void rebuildTree(const Node* keep = nullptr);
    void addBand(QTreeWidgetItem* parent, ReportLayout* layout, Band* band, const QString& caption);
    void addElements(QTreeWidgetItem* parent, ReportLayout* layout, Band* band, std::vector<int> path,
                     std::vector<Element>& elements);
    QTreeWidgetItem* newItem(QTreeWidgetItem* parent, const QString& caption, const QString& name, Node node);
    Node* currentNode();
    Element* elementOf(const Node& node);
    std::vector<Element>* containerOf(const Node& node);
    QString uniqueName(const QString& base) const;
    bool confirmCodeName(const QString& name, const QString& question);
    void showProperties();

    Report& m_report;
    std::set<QString> m_codeNames;
    std::vector<Node> m_nodes;
    QTreeWidget* m_tree = nullptr;
    QWidget* m_editor = nullptr;
    QFormLayout* m_form = nullptr;
    ReportPreviewWidget* m_preview = nullptr;
    bool m_filling = false;
};

} // namespace report
