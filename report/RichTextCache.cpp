#include "RichTextCache.h"

#include "Fonts.h"
#include "TextFit.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

namespace zelvora::report {

RichTextCache::RichTextCache() = default;
RichTextCache::~RichTextCache() = default;

RichTextCache::Entry& RichTextCache::entryFor(const QTextDocument& source)
{
    auto found = m_entries.find(&source);
    if (found != m_entries.end())
        return found->second;
    const QTextDocument* key = &source;
    QObject::connect(key, &QTextDocument::contentsChanged, &m_watcher,
                     [this, key] { m_entries[key].stale = true; });
    QObject::connect(key, &QObject::destroyed, &m_watcher, [this, key] { m_entries.erase(key); });
    return m_entries[key];
}

const QTextDocument& RichTextCache::laidOut(const QTextDocument& source, double width)
{
    Entry& entry = entryFor(source);
    // Font and margin changes do not count as content changes.
    if (entry.stale || !entry.copy || entry.font != source.defaultFont()
        || entry.margin != source.documentMargin()) {
        entry.copy.reset(source.clone());
        entry.copy->setDefaultFont(source.defaultFont());
        entry.copy->setDocumentMargin(source.documentMargin());
        QTextOption option = source.defaultTextOption();
        // A word wider than its box is broken where the box ends, never cut off.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        entry.copy->setDefaultTextOption(option);
        entry.copy->setUseDesignMetrics(source.useDesignMetrics());
        // Laid out against a 96 dpi device, its point sizes come out in report pixels.
        entry.copy->documentLayout()->setPaintDevice(&reportPixelDevice());
        entry.font = source.defaultFont();
        entry.margin = source.documentMargin();
        entry.stale = false;
        entry.width = -1;
        entry.cut.reset();
    }
    if (entry.width != width) {
        // A laid out line keeps its shaped glyphs: every card draws them again.
        for (QTextBlock block = entry.copy->begin(); block.isValid(); block = block.next())
            block.layout()->setCacheEnabled(true);
        entry.copy->setTextWidth(width);
        entry.width = width;
        entry.cut.reset();
    }
    return *entry.copy;
}

double RichTextCache::wholeLinesHeight(const QTextDocument& source, double width, double height)
{
    const QTextDocument& laidOut = this->laidOut(source, width);
    Entry& entry = m_entries[&source];
    // Measured once per box: a long text has many lines, and every card draws it.
    if (!entry.cut || entry.cut->first != height)
        entry.cut = std::pair(height, wholeLines(laidOut, height).height);
    return entry.cut->second;
}

} // namespace zelvora::report
