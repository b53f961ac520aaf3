#pragma once

// Checks of card sheets read back from their PDF: a box prints its whole text, and every word of
// it lies inside the box (a clipped or overflowing number would show part of its glyphs only).

#include "PageLayout.h"
#include "PdfText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// pdftotext rounds glyph boxes to hundredths of a point.
inline constexpr double wordTolerancePx = 0.5;
// A line's words start this close to the top of a box whose text is aligned at its top.
inline constexpr double firstLineReachPx = 3;

inline std::string describe(const QRectF& r)
{
    return QStringLiteral("[%1, %2 .. %3, %4]")
        .arg(r.left(), 0, 'f', 1).arg(r.top(), 0, 'f', 1)
        .arg(r.right(), 0, 'f', 1).arg(r.bottom(), 0, 'f', 1)
        .toStdString();
}

// The words of `page` on the line at the top of `box`, those reaching into it from either side
// included (a box just below may overlap this one).
inline std::vector<PdfWord> wordsOnTopLine(const PdfPage& page, const QRectF& box)
{
    std::vector<PdfWord> words;
    for (const PdfWord& w : page.words) {
        const bool across = w.box.right() > box.left() && w.box.left() < box.right();
        if (across && std::abs(w.box.top() - box.top()) <= firstLineReachPx)
            words.push_back(w);
    }
    return words;
}

// The words on the top line of `box` read `expected` (its runs of spaces as one), each wholly
// inside `box` and ending left of `rightLimit`.
inline void expectPrintedInside(const PdfPage& page, const QRectF& box, const QString& expected,
                                const std::string& what,
                                double rightLimit = std::numeric_limits<double>::infinity())
{
    QStringList texts;
    for (const PdfWord& w : wordsOnTopLine(page, box)) {
        texts.append(w.text);
        const QRectF allowed = box.adjusted(-wordTolerancePx, -wordTolerancePx, wordTolerancePx,
                                            wordTolerancePx);
        EXPECT_TRUE(allowed.contains(w.box))
            << what << ": \"" << w.text.toStdString() << "\" at " << describe(w.box)
            << " leaves its box " << describe(box);
        EXPECT_LE(w.box.right(), rightLimit + wordTolerancePx)
            << what << ": \"" << w.text.toStdString() << "\" at " << describe(w.box)
            << " crosses x = " << rightLimit;
    }
    EXPECT_EQ(texts.join(u' '), expected.simplified()) << what << " in " << describe(box);
}

// The words reaching into `box` read `expected` and lie wholly inside it: a text printed smaller
// to fit its box, and no word of another box in it.
inline void expectBoxReads(const PdfPage& page, const QRectF& box, const QString& expected,
                           const std::string& what)
{
    QStringList texts;
    const QRectF allowed =
        box.adjusted(-wordTolerancePx, -wordTolerancePx, wordTolerancePx, wordTolerancePx);
    for (const PdfWord& w : page.wordsIn(box)) {
        texts.append(w.text);
        EXPECT_TRUE(allowed.contains(w.box)) << what << ": \"" << w.text.toStdString() << "\" at "
                                             << describe(w.box) << " leaves " << describe(box);
    }
    EXPECT_EQ(texts.join(u' '), expected) << what << " in " << describe(box);
}

// The box printed for record `recNo` under `name` on a laid-out page; empty when none.
inline QRectF placedBox(const zelvora::report::PageContent& page, const QString& name, int recNo)
{
    for (const zelvora::report::PlacedItem& item : page.items) {
        if (item.name == name && item.recNo == recNo)
            return item.rect;
    }
    return {};
}
