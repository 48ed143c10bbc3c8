// Section header, section and caption layout.
#include "Lorvane/views/SessionContentSection.h"

#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionStyles.h"

#include "Lorvane/views/FlowingLabel.h"
#include "TamselUI/Labels.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace lorvane {

// The title takes the place of "%@": "Albums" gives "Show all: Albums" where the text is
// untranslated. It tells apart links that all show the same words.
QString SessionContentSectionHeader::showAllAccessibleName(const QString& title) {
    return format(tr("Show all: %@"), {title});
}

SessionContentSectionHeader::SessionContentSectionHeader(const QString& title,
                                                         std::optional<QString> detail,
                                                         std::function<void()> showAll,
                                                         QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    title_ = new FlowingLabel(this);
    title_->setFont(SessionContentMetrics::sectionTitleFont());
    title_->setTextFormat(Qt::PlainText);
    title_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    title_->setAccessibleDescription(QStringLiteral("heading"));
    tamsel::setLabelColor(title_, SessionColors::opaque(SessionColors::brightText));
    row->addWidget(title_, 0, Qt::AlignVCenter);
    // Without a detail, detail_ stays null and detailLabel() returns null; a detail that is
    // present but empty still makes a label.
    if (detail) {
        detail_ = tamsel::makeLabel(*detail, SessionContentMetrics::captionFont(), this);
        tamsel::setLabelColor(detail_, SessionColors::opaque(SessionColors::mutedText));
        row->addWidget(detail_, 0, Qt::AlignVCenter);
    }
    // The stretch pushes the link to the right edge, and the fixed 16 points keep it off the title
    // once the stretch has shrunk to nothing.
    row->addStretch(1);
    row->addSpacing(16);
    // An empty function means no link, and showAllButton() then returns null.
    if (showAll) {
        showAll_ = new SessionButton(tr("Show all"), SessionButton::Style::textLink, {}, this);
        // The action is moved into the connection, which has the header as its context and so ends
        // with it.
        QObject::connect(showAll_, &QAbstractButton::clicked, this,
                         [action = std::move(showAll)] { action(); });
        row->addWidget(showAll_, 0, Qt::AlignVCenter);
    }
    // Called after the link is made, because setTitle() also gives the link its accessible name.
    setTitle(title);
    setMinimumHeight(32);
}

void SessionContentSectionHeader::setTitle(const QString& title) {
    title_->setText(title);
    // Named as written: a label's own name would drop an "&" of the title.
    title_->setAccessibleName(title);
    if (showAll_ != nullptr) showAll_->setAccessibleName(showAllAccessibleName(title));
}

SessionContentSection::SessionContentSection(const QString& title, std::optional<QString> detail,
                                             SessionContentMetrics::ContentKind kind,
                                             std::function<void()> showAll, QWidget* content,
                                             QWidget* parent)
    : QWidget(parent), content_(content) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SessionContentMetrics::spacing(kind));
    header_ = new SessionContentSectionHeader(title, std::move(detail), std::move(showAll), this);
    column->addWidget(header_);
    // A section may have no content: only the header is laid out then, and content() returns null.
    if (content_ != nullptr) {
        content_->setParent(this);
        column->addWidget(content_);
    }
}

// The header makes its link only for a function that is set, so an empty showAll is replaced here
// by one that does nothing. The link then appears, and a click on it has no effect.
SessionHomeSection::SessionHomeSection(const QString& title,
                                       SessionContentMetrics::ContentKind kind,
                                       std::function<void()> showAll, QWidget* content,
                                       QWidget* parent)
    : SessionContentSection(title, std::nullopt, kind,
                            showAll ? std::move(showAll) : std::function<void()>([] {}), content,
                            parent) {}

SessionCardCaption::SessionCardCaption(QList<QWidget*> lines, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Adding a line to the layout makes it a child of the caption, which then owns it. Lines stand
    // in list order, each at its own width.
    for (QWidget* line : lines) {
        column->addWidget(line, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    // The stretch takes the height left over, so a caption with few lines keeps them at the top
    // instead of spreading them over the 48 points.
    column->addStretch(1);
    setMinimumHeight(48);
    // The caption fills the width it is offered, and its height may grow beyond its hint but not
    // shrink below it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

}  // namespace lorvane
