// SPDX-License-Identifier: MIT
#include "common/TestHost.h"
#include "common/TestText.h"

#include "hostapi/kit/CFileDialog.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/kit/theme/CKitStyle.h"
#include "shell/common/CQtTranslations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QStyleFactory>
#include <QTreeView>
#include <gtest/gtest.h>

using testhost::u;

// The file dialog the module opens is Qt's own, in Chinese and in the kit's
// style, and its detail columns show whole file names, sizes and dates.
TEST(QtTranslations, TheFileDialogSpeaksChineseInTheKitsLookWithNoColumnCut)
{
    QString error;
    QTranslator* translator = CQtTranslations::install(*QCoreApplication::instance(), &error);
    ASSERT_NE(translator, nullptr) << error.toStdString();
    const QString before = QApplication::style()->objectName();
    CKitStyle* kit = new CKitStyle;
    QApplication::setStyle(kit);

    QTemporaryDir folder;
    for (const char* name : {"whitelist-2027-01-04.csv", "sample.csv", "positions.xlsx"}) {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("600000.SH,100\n");
    }
    std::unique_ptr<QFileDialog> dialog(CFileDialog::createDialog(CFileDialog::eOpenFile, nullptr, u("选择白名单文件"),
                                                                  folder.path(), u("白名单 (*.csv *.xlsx)")));
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog)) << "the desktop's dialog is foreign";
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::qWait(200); // the folder's files arrive from the file system model's thread
    QApplication::processEvents();

    auto* lookIn = dialog->findChild<QLabel*>("lookInLabel");
    ASSERT_NE(lookIn, nullptr);
    EXPECT_NE(lookIn->text(), "Look in:") << "Qt's translations are not loaded";
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "&Open"), "&Open");
    EXPECT_EQ(dialog->style(), kit);

    auto* tree = dialog->findChild<QTreeView*>("treeView");
    ASSERT_NE(tree, nullptr);
    dialog->setViewMode(QFileDialog::Detail);
    QApplication::processEvents();
    const QAbstractItemModel* files = tree->model();
    const QModelIndex root = tree->rootIndex();
    ASSERT_GE(files->rowCount(root), 3);
    const QFontMetrics metrics(tree->font());
    for (int column = 0; column < tree->header()->count(); ++column) {
        if (tree->header()->isSectionHidden(column))
            continue;
        for (int row = 0; row < files->rowCount(root); ++row) {
            const QString text = files->index(row, column, root).data().toString();
            const int needed = metrics.horizontalAdvance(text) + (column == 0 ? tree->iconSize().width() + 12 : 8);
            EXPECT_GE(tree->header()->sectionSize(column), needed) << "column " << column << " cuts " << text.toStdString();
        }
    }

    // Message boxes are drawn in the kit's colours and style too.
    const QPalette palette = QApplication::palette();
    const QFont font = QApplication::font();
    CUiResource::instance()->applyTheme(qApp);
    std::unique_ptr<QMessageBox> box(CMessageBox::createBox(QMessageBox::Warning, nullptr, nullptr, u("提示"),
                                                            u("保存失败"), QMessageBox::Ok));
    const QColor panel = CUiResource::instance()->getColor("clr_global_panel_bg");
    EXPECT_EQ(box->palette().color(QPalette::Window), panel);
    for (QLabel* label : box->findChildren<QLabel*>())
        EXPECT_EQ(label->palette().color(QPalette::Window), panel);
    EXPECT_NE(qobject_cast<CKitStyle*>(box->style()), nullptr);
    box.reset();
    QApplication::setPalette(palette);
    QApplication::setFont(font);

    dialog.reset();
    QCoreApplication::removeTranslator(translator);
    delete translator;
    QApplication::setStyle(QStyleFactory::create(before));
}
