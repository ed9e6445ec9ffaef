#include "FileDialogs.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QMimeDatabase>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace tirsa::report {

namespace {

// Icons and kinds told from the name alone.
class NameOnlyIcons final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? QFileIconProvider::Folder : QFileIconProvider::File); }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir()) return u"Klasör"_s;
        const QMimeType mime = m_mimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeDatabase m_mimes;
};

// Every column of the detailed list at least as wide as its heading, and the dialog wide enough to
// show them side by side: Qt sizes the columns for English headings and values ("10/29/81
// 02:02PM"), which cut "Değiştirilme Tarihi". Worked out once the dialog shows, when the list's
// share of its width is known.
void fitHeadings(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(u"treeView"_s);
    if (!view) return;
    QHeaderView* header = view->header();
    int needed = 0;
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i)) continue;
        const int hint = header->sectionSizeHint(i);
        if (header->sectionSize(i) < hint) header->resizeSection(i, hint);
        needed += header->sectionSize(i);
    }
    // Room for the scroll bar a full folder brings.
    needed += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    const int rest = dialog.width() - view->viewport()->width();
    const int room = dialog.screen() ? dialog.screen()->availableGeometry().width() : dialog.width();
    const int width = qMax(dialog.width(), qMin(room, needed + rest));
    if (width > dialog.width()) dialog.resize(width, dialog.height());
    // On a small screen the names give up what is still missing: a long name shows in part, a
    // heading whole.
    if (const int missing = needed - (width - rest); missing > 0)
        header->resizeSection(0, qMax(header->sectionSizeHint(0), header->sectionSize(0) - missing));
}

QString run(QFileDialog& dialog)
{
    // Qt's own dialog: a platform's dialog runs in this process too and reads the files it lists.
    static NameOnlyIcons icons;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    QTimer::singleShot(0, &dialog, [&dialog] { fitHeadings(dialog); });
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

} // namespace

QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setObjectName(u"DlgDosyaAc"_s);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter)
{
    QFileDialog dialog(parent, caption, proposed, filter);
    dialog.setObjectName(u"DlgDosyaKaydet"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return run(dialog);
}

QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    QFileDialog dialog(parent, caption, dir);
    dialog.setObjectName(u"DlgKlasorSec"_s);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return run(dialog);
}

} // namespace tirsa::report
