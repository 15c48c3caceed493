/*
 * Shows Qt's own file dialog, enlarged for touch use, so the user can pick an existing project
 * file or picture. Both public methods go through one helper, which returns the chosen full path,
 * or nothing when the dialog is cancelled.
 */
#include "app/projectdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

// A non-native file dialog, large enough to hit with a finger on a wall panel.
std::optional<QString> chooseFile(QWidget *parent, const QString &title, const QString &filter,
                                  const QString &folder, const QString &fileName)
{
    QFileDialog dialog(parent, title);
    // The Qt-drawn dialog is used, so that the font and size set below apply to it.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(filter);
    // A folder that is empty or no longer exists is skipped, and the dialog keeps its default
    // directory.
    if (!folder.isEmpty() && QDir(folder).exists())
        dialog.setDirectory(folder);
    dialog.selectFile(fileName);
    QFont font = dialog.font();
    // The font only grows, to at least 14 points: a 10-point font becomes 14, while an 18-point
    // font stays 18.
    font.setPointSize(qMax(font.pointSize(), 14));
    dialog.setFont(font);
    // Without a parent there is no screen to measure, and the dialog keeps its own size; otherwise
    // it takes 80% of the available area, so 1280x800 gives 1024x640.
    if (const QScreen *screen = parent ? parent->screen() : nullptr) {
        const QSize available = screen->availableSize();
        dialog.resize(available.width() * 4 / 5, available.height() * 4 / 5);
    }
    // A cancel and an empty selection both give nothing; otherwise the first selected file, which
    // in ExistingFile mode is the one file picked.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> QtProjectDialog::chooseProjectFile(QWidget *parent, const QString &initialFolder)
{
    return chooseFile(parent, u"Select a Project"_s, u"*.xml"_s, initialFolder, u"MTNav.xml"_s);
}

std::optional<QString> QtProjectDialog::choosePictureFile(QWidget *parent, const QString &initial)
{
    // The picture dialog opens in the folder of the current picture, and the filter pattern is
    // also preselected as the file name.
    return chooseFile(parent, u"Selecteer een foto"_s, u"*.png"_s, QFileInfo(initial).absolutePath(),
                      u"*.png"_s);
}
