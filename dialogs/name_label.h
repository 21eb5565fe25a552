#pragma once

#include "platform/widgets/controls.h"

// A High Scores name: a label of fixed size that holds the whole name but
// draws only what can show of it. The store may hold a name of any length;
// laying out all of it to paint the few characters inside the label would
// cost time and memory in proportion to the whole name.
class TNameLabel : public platform::TLabel {
public:
    // At most this many characters are laid out to find what shows: more
    // than the label's width can take unless nearly all of them are
    // characters of no width.
    static constexpr qsizetype kMostLaidOut = 4096;

    explicit TNameLabel(QWidget* parent);

    // The part of the text that is drawn: the whole text when it is short,
    // otherwise its first characters, reaching past the label's width by
    // the widest character of the font, cut between graphemes. Whatever
    // the direction of the text, its start is what shows: a left-to-right
    // name starts at the left edge, a right-to-left one at the right.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
