#pragma once

#include <QFont>
#include <QObject>

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

class QTextDocument;

namespace zelvora::report {

// Copies of the layouts' rich texts laid out in report pixels at the width of their box. The
// layout's own document is never touched (an editor may show it); laying a document out is
// costly, so a copy is kept until its source changes or goes away.
class RichTextCache {
public:
    RichTextCache();
    ~RichTextCache();
    RichTextCache(const RichTextCache&) = delete;
    RichTextCache& operator=(const RichTextCache&) = delete;

    const QTextDocument& laidOut(const QTextDocument& source, double width);
    // The height of the whole lines of the laid out copy that fit in `height` (wholeLines).
    double wholeLinesHeight(const QTextDocument& source, double width, double height);

private:
    struct Entry {
        std::unique_ptr<QTextDocument> copy;
        double width = 0;
        QFont font;
        double margin = 0;
        bool stale = true;
        // A box height, and the height of the whole lines that fit in it.
        std::optional<std::pair<double, double>> cut;
    };
    Entry& entryFor(const QTextDocument& source);

    std::unordered_map<const QTextDocument*, Entry> m_entries;
    QObject m_watcher; // ends the connections to the sources with the cache
};

} // namespace zelvora::report
