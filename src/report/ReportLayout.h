#pragma once

#include <memory>
#include <vector>

#include <QRectF>
#include <QString>

namespace report {

// The design of a report: page, bands and their elements, built in code or read from a
// stored layout (ReportSerializer). Geometry is in millimetres, fonts in points. A layout
// is plain data: behaviour (events, pipelines) belongs to the Report that prints it, and
// is bound to the layout's elements and bands by their names.

enum class Orientation { Portrait, Landscape };

struct PageSetup {
    Orientation orientation = Orientation::Portrait; // always A4
    double marginLeft = 6.35;
    double marginTop = 6.35;
    double marginRight = 6.35;
    double marginBottom = 6.35;

    double pageWidth() const { return orientation == Orientation::Portrait ? 210.0 : 297.0; }
    double pageHeight() const { return orientation == Orientation::Portrait ? 297.0 : 210.0; }
    double printableWidth() const { return pageWidth() - marginLeft - marginRight; }
};

struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double pointSize = 8.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class HAlign { Left, Center, Right, Justify };

enum class ElementKind {
    Label,     // fixed text (code may change it by name)
    Field,     // one value of a pipeline, formatted
    Memo,      // a field's long text, wrapped; grows its band when `stretch` is set
    Calc,      // a sum of a pipeline field
    SystemVar, // print date/time, page numbers, long date
    Image,     // an image held in a blob field
    Line,      // horizontal when the height is 0, vertical when the width is 0
    Box,       // a rectangle
    Region,    // a group of elements shown or hidden together
    SubReport, // a child report printed inside the band
};

// Where a sum starts again from zero.
enum class CalcReset { Report, Page, Group };

enum class SystemVarKind { PrintDate, PrintTime, PrintDateTime, PageNumber, PageCount, PageNOfM, LongDate };

struct ReportLayout;

struct Element {
    ElementKind kind = ElementKind::Label;
    QString name;
    QRectF rect; // relative to the band (or to the region holding it)
    bool visible = true;

    FontSpec font;
    HAlign align = HAlign::Left;
    bool wordWrap = false; // labels and fields: wrap inside the rectangle
    bool stretch = false;  // memo (and wrapped label): the element grows to fit its text
    bool border = false;   // boxes always draw one; regions and texts on request (a text
                           // then keeps a padding inside it, its lines in the box's middle)

    QString text;     // label text; for system variables an optional picture
    QString pipeline; // empty: the pipeline of the layout that holds the element
    QString field;
    QString displayFormat; // numeric or date picture ("#,0.00;-#,0.00", "#000000", "dd/mm/yyyy")

    CalcReset reset = CalcReset::Report;
    QString resetGroup; // group name when reset is Group
    SystemVarKind systemVar = SystemVarKind::PrintDate;

    double penWidth = 0.5; // points, for lines, boxes and borders

    std::vector<Element> children;           // regions
    std::shared_ptr<ReportLayout> subReport; // sub-reports

    static Element label(QString name, QRectF rect, QString text, FontSpec font = {},
                         HAlign align = HAlign::Left);
    static Element dataField(QString name, QRectF rect, QString pipeline, QString field, QString format = {},
                             HAlign align = HAlign::Left, FontSpec font = {});
    static Element memo(QString name, QRectF rect, QString pipeline, QString field, FontSpec font = {},
                        HAlign align = HAlign::Left);
    static Element calc(QString name, QRectF rect, QString pipeline, QString field, QString format,
                        CalcReset reset = CalcReset::Report, QString resetGroup = {}, FontSpec font = {},
                        HAlign align = HAlign::Right);
    static Element system(QString name, QRectF rect, SystemVarKind kind, QString picture = {},
                          HAlign align = HAlign::Left, FontSpec font = {});
    static Element image(QString name, QRectF rect, QString pipeline, QString field);
    static Element line(QString name, QRectF rect, double penWidth = 0.5);
    static Element box(QString name, QRectF rect, double penWidth = 0.5);
    static Element region(QString name, QRectF rect, std::vector<Element> children, bool visible = true,
                          bool border = false);
    static Element sub(QString name, QRectF rect, std::shared_ptr<ReportLayout> layout);
};

struct Band {
    QString name;
    double height = 0; // 0 (and no elements): the band is absent
    bool visible = true;
    std::vector<Element> elements;

    bool present() const { return visible && (height > 0 || !elements.empty()); }
};

struct Group {
    QString name;
    QString field; // of the layout's own pipeline
    bool keepTogether = false;
    Band header;
    Band footer;
};

struct ReportLayout {
    QString name; // the report's component name, such as "RelAnexoI"
    PageSetup page;
    QString pipeline; // the pipeline whose rows the detail band prints
    Band title;       // once, at the top of the first page (of a sub-report: before its rows)
    Band pageHeader;  // every page (ignored in sub-reports)
    Band detail;
    std::vector<Group> groups; // outermost first
    Band pageFooter;           // every page, at the bottom (ignored in sub-reports)
    Band summary;              // once, after the last row

    // Finds an element (searching regions and sub-reports) or a band by name; nullptr when
    // the layout has none (a stored layout may lack what the built-in one has).
    Element* findElement(const QString& name);
    const Element* findElement(const QString& name) const;
    Band* findBand(const QString& name);
    ReportLayout* findSubReport(const QString& name);
    const ReportLayout* findSubReport(const QString& name) const
    {
        return const_cast<ReportLayout*>(this)->findSubReport(name);
    }

    // A copy that shares nothing with this one: sub-reports are held by pointer, and code
    // that changes a sub-report's texts or regions must not reach the layout it came from.
    [[nodiscard]] ReportLayout deepCopy() const;
};

} // namespace report
