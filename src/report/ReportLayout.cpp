/*
 * Builds report elements, searches a layout for elements and bands by name, and makes layout
 * copies that share no sub-report. findInLayout and findIn call each other to walk every band's
 * elements, then region children, then sub-report layouts, depth-first; the first case-insensitive
 * match wins. findBandIn checks the layout's own named bands before descending into sub-reports
 * found among elements. deepCopy copies the layout by value, then detachSubReports replaces each
 * shared sub-report pointer with a fresh deep copy, at every nesting level.
 */
#include "report/ReportLayout.h"

#include <utility>

namespace report {

Element Element::label(QString name, QRectF rect, QString text, FontSpec font, HAlign align)
{
    Element e;
    e.kind = ElementKind::Label;
    e.name = std::move(name);
    e.rect = rect;
    e.text = std::move(text);
    e.font = std::move(font);
    e.align = align;
    return e;
}

Element Element::dataField(QString name, QRectF rect, QString pipeline, QString field, QString format,
                           HAlign align, FontSpec font)
{
    Element e;
    e.kind = ElementKind::Field;
    e.name = std::move(name);
    e.rect = rect;
    e.pipeline = std::move(pipeline);
    e.field = std::move(field);
    e.displayFormat = std::move(format);
    e.align = align;
    e.font = std::move(font);
    return e;
}

Element Element::memo(QString name, QRectF rect, QString pipeline, QString field, FontSpec font, HAlign align)
{
    Element e;
    e.kind = ElementKind::Memo;
    e.name = std::move(name);
    e.rect = rect;
    e.pipeline = std::move(pipeline);
    e.field = std::move(field);
    e.font = std::move(font);
    e.align = align;
    // Memos are the one factory that turns on both wrapping and stretching, so a memo grows its
    // band to fit its text by default.
    e.wordWrap = true;
    e.stretch = true;
    return e;
}

Element Element::calc(QString name, QRectF rect, QString pipeline, QString field, QString format,
                      CalcReset reset, QString resetGroup, FontSpec font, HAlign align)
{
    Element e;
    e.kind = ElementKind::Calc;
    e.name = std::move(name);
    e.rect = rect;
    e.pipeline = std::move(pipeline);
    e.field = std::move(field);
    e.displayFormat = std::move(format);
    e.reset = reset;
    e.resetGroup = std::move(resetGroup);
    e.font = std::move(font);
    e.align = align;
    return e;
}

Element Element::system(QString name, QRectF rect, SystemVarKind kind, QString picture, HAlign align,
                        FontSpec font)
{
    Element e;
    e.kind = ElementKind::SystemVar;
    e.name = std::move(name);
    e.rect = rect;
    e.systemVar = kind;
    e.text = std::move(picture);
    e.align = align;
    e.font = std::move(font);
    return e;
}

Element Element::image(QString name, QRectF rect, QString pipeline, QString field)
{
    Element e;
    e.kind = ElementKind::Image;
    e.name = std::move(name);
    e.rect = rect;
    e.pipeline = std::move(pipeline);
    e.field = std::move(field);
    return e;
}

Element Element::line(QString name, QRectF rect, double penWidth)
{
    Element e;
    e.kind = ElementKind::Line;
    e.name = std::move(name);
    e.rect = rect;
    e.penWidth = penWidth;
    return e;
}

Element Element::box(QString name, QRectF rect, double penWidth)
{
    Element e;
    e.kind = ElementKind::Box;
    e.name = std::move(name);
    e.rect = rect;
    e.penWidth = penWidth;
    // Boxes always carry a border flag here, while the other factories leave it false.
    e.border = true;
    return e;
}

Element Element::region(QString name, QRectF rect, std::vector<Element> children, bool visible, bool border)
{
    Element e;
    e.kind = ElementKind::Region;
    e.name = std::move(name);
    e.rect = rect;
    e.children = std::move(children);
    e.visible = visible;
    e.border = border;
    return e;
}

Element Element::sub(QString name, QRectF rect, std::shared_ptr<ReportLayout> layout)
{
    Element e;
    e.kind = ElementKind::SubReport;
    e.name = std::move(name);
    e.rect = rect;
    e.subReport = std::move(layout);
    return e;
}

namespace {

// Declared ahead because findIn and findInLayout recurse into each other through regions and
// sub-reports.
Element* findIn(std::vector<Element>& elements, const QString& name);

Element* findInLayout(ReportLayout& layout, const QString& name)
{
    // Search order is title, page header, detail, page footer, summary, then groups outermost
    // first, so a name used both in the title and in a group footer resolves to the title's
    // element.
    for (Band* band :
         {&layout.title, &layout.pageHeader, &layout.detail, &layout.pageFooter, &layout.summary}) {
        if (Element* e = findIn(band->elements, name))
            return e;
    }
    for (Group& g : layout.groups) {
        if (Element* e = findIn(g.header.elements, name))
            return e;
        if (Element* e = findIn(g.footer.elements, name))
            return e;
    }
    return nullptr;
}

Element* findIn(std::vector<Element>& elements, const QString& name)
{
    for (Element& e : elements) {
        // The element is tested before its children: for a region named "Total" holding a child
        // also named "total", the region is returned.
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
        if (Element* c = findIn(e.children, name))
            return c;
        if (e.subReport) {
            if (Element* c = findInLayout(*e.subReport, name))
                return c;
        }
    }
    return nullptr;
}

// Declared ahead for the mutual recursion with findBandInElements.
Band* findBandIn(ReportLayout& layout, const QString& name);

// Elements never match a band name here; this only walks region children down to sub-reports,
// whose own bands findBandIn then checks.
Band* findBandInElements(std::vector<Element>& elements, const QString& name)
{
    for (Element& e : elements) {
        if (Band* b = findBandInElements(e.children, name))
            return b;
        if (e.subReport) {
            if (Band* b = findBandIn(*e.subReport, name))
                return b;
        }
    }
    return nullptr;
}

Band* findBandIn(ReportLayout& layout, const QString& name)
{
    for (Band* band :
         {&layout.title, &layout.pageHeader, &layout.detail, &layout.pageFooter, &layout.summary}) {
        // Bands with an empty name never match, even when the name searched for is empty.
        if (!band->name.isEmpty() && band->name.compare(name, Qt::CaseInsensitive) == 0)
            return band;
    }
    for (Group& g : layout.groups) {
        for (Band* band : {&g.header, &g.footer}) {
            if (!band->name.isEmpty() && band->name.compare(name, Qt::CaseInsensitive) == 0)
                return band;
        }
    }
    // Only title, detail and summary elements, then group bands, are walked for sub-reports;
    // sub-reports placed in the page header or footer are not searched for bands.
    for (Band* band : {&layout.title, &layout.detail, &layout.summary}) {
        if (Band* b = findBandInElements(band->elements, name))
            return b;
    }
    for (Group& g : layout.groups) {
        for (Band* band : {&g.header, &g.footer}) {
            if (Band* b = findBandInElements(band->elements, name))
                return b;
        }
    }
    return nullptr;
}

void detachSubReports(std::vector<Element>& elements)
{
    for (Element& e : elements) {
        // Children are handled first so that sub-reports held inside regions are detached too.
        detachSubReports(e.children);
        if (e.subReport)
            e.subReport = std::make_shared<ReportLayout>(e.subReport->deepCopy());
    }
}

} // namespace

ReportLayout ReportLayout::deepCopy() const
{
    // The plain copy still shares every sub-report through the copied shared_ptrs; the loops below
    // break that sharing band by band.
    ReportLayout copy = *this;
    for (Band* band : {&copy.title, &copy.pageHeader, &copy.detail, &copy.pageFooter, &copy.summary})
        detachSubReports(band->elements);
    for (Group& g : copy.groups) {
        detachSubReports(g.header.elements);
        detachSubReports(g.footer.elements);
    }
    return copy;
}

Element* ReportLayout::findElement(const QString& name)
{
    return findInLayout(*this, name);
}

const Element* ReportLayout::findElement(const QString& name) const
{
    // findInLayout only reads the layout, so the const overload reuses it through a cast.
    return findInLayout(const_cast<ReportLayout&>(*this), name);
}

Band* ReportLayout::findBand(const QString& name)
{
    return findBandIn(*this, name);
}

ReportLayout* ReportLayout::findSubReport(const QString& name)
{
    Element* e = findElement(name);
    // findElement returns the first match, so if an element of another kind carries the name
    // first, the result is nullptr even when a sub-report of that name exists further on.
    return (e && e->kind == ElementKind::SubReport) ? e->subReport.get() : nullptr;
}

} // namespace report
