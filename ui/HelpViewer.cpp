/*
 * Shows a help file as a contents tree beside a page browser. openFile fills the tree and shows
 * the home page; tree selections and links inside the file then go through showPage, which loads
 * the page and selects its entry. The browser fetches pages and pictures through
 * PageView::loadResource, which reads from file_, so file_ has to be set before a page is shown.
 */
#include "ui/HelpViewer.h"

#include "platform/shell/DesktopOpen.h"
#include "ui/Fonts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QTextDocument>
#include <QUrl>

namespace fw::ui {

// Reads pages, pictures and style sheets out of the help file; links inside
// it are object paths ("/using.html").
class HelpViewer::PageView : public QTextBrowser {
public:
    PageView(HelpViewer* viewer) : QTextBrowser(viewer), viewer_(viewer) {}

    QVariant loadResource(int type, const QUrl& name) override
    {
        if (!viewer_->file_)
            return {};
        const QByteArray data = viewer_->file_->read(name.path());
        // Pictures need their raw bytes; everything else is handed over as text decoded from
        // UTF-8.
        if (type == QTextDocument::ImageResource)
            return data;
        return QString::fromUtf8(data);
    }

private:
    HelpViewer* viewer_;
};

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Framewright Help"));
    resize(820, 560);

    contents_ = new QTreeWidget;
    contents_->setHeaderHidden(true);
    contents_->setFont(sansFont(16));
    page_ = new PageView(this);
    // Keeps the browser from following links itself; the anchorClicked handler below decides where
    // they go.
    page_->setOpenLinks(false);

    auto* splitter = new QSplitter;
    splitter->addWidget(contents_);
    splitter->addWidget(page_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 600});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(contents_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The item is null when the tree loses its current entry, and a heading has no page; both
        // leave the shown page alone.
        if (item && !item->data(0, Qt::UserRole).toString().isEmpty())
            showPage(item->data(0, Qt::UserRole).toString());
    });
    connect(page_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (!link.scheme().isEmpty()) {
            shell::openUrl(link.toString());
            return;
        }
        // On "/guide/a.html" a link to "b.html" becomes "/guide/b.html", and "#top" stays on the
        // same page with a fragment.
        const QUrl target = QUrl(current_).resolved(link);
        showPage(target.path());
        if (target.hasFragment())
            page_->scrollToAnchor(target.fragment());
    });
}

bool HelpViewer::openFile(const QString& path)
{
    // Opened apart from file_, so a failure leaves the current file and tree as they were.
    auto file = std::make_unique<ChmFile>(path);
    if (!file->isOpen())
        return false;
    file_ = std::move(file);

    contents_->clear();
    std::vector<QTreeWidgetItem*> parents;
    for (const ChmFile::Topic& topic : file_->topics()) {
        // Keeps only the ancestors: with entries of depth 0 and 1 on the stack, a topic of depth 1
        // cuts it to one and hangs under the first. A depth that skips a level nests under the
        // last entry.
        parents.resize(std::min<std::size_t>(parents.size(), topic.depth));
        auto* item = parents.empty() ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parents.back());
        item->setText(0, topic.name);
        item->setData(0, Qt::UserRole, topic.local);
        parents.push_back(item);
    }
    contents_->expandAll();
    showPage(file_->homePage());
    return true;
}

void HelpViewer::showPage(const QString& objectPath)
{
    current_ = objectPath;
    page_->setSource(QUrl(objectPath), QTextDocument::HtmlResource);
    // Without this, setCurrentItem would emit currentItemChanged and call showPage again.
    QSignalBlocker quiet(contents_);
    for (QTreeWidgetItemIterator it(contents_); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == objectPath) {
            contents_->setCurrentItem(*it);
            break;
        }
}

} // namespace fw::ui
