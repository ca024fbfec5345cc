#pragma once
#include "ui/ChmFile.h"

#include <QTextBrowser>
#include <QTreeWidget>
#include <QWidget>
#include <memory>

namespace fw::ui {

// Shows pages of the compiled help file, so help works without a CHM viewer
// on the desktop.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Opens the help file and shows its first page; false when it cannot be read.
    bool openFile(const QString& path);
    void showPage(const QString& objectPath);

    QTreeWidget* contents() const { return contents_; }
    QTextBrowser* page() const { return page_; }
    QString currentPage() const { return current_; }

private:
    class PageView;
    std::unique_ptr<ChmFile> file_;
    QTreeWidget* contents_;
    QTextBrowser* page_;
    QString current_;
};

} // namespace fw::ui
