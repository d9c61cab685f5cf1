// SPDX-License-Identifier: MIT
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/CMessageTip.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(MessageBox, ResponderAnswersInsteadOfABox)
{
    QString seenTitle, seenText;
    QMessageBox::StandardButtons seenButtons;
    CMessageBox::setResponder([&](const QString& title, const QString& text, QMessageBox::StandardButtons buttons) {
        seenTitle = title;
        seenText = text;
        seenButtons = buttons;
        return QMessageBox::No;
    });
    const auto answer = CMessageBox::information(nullptr, nullptr, QString::fromUtf8("提示"),
                                                 QString::fromUtf8("参数被修改,是否保存?"),
                                                 QMessageBox::Ok | QMessageBox::No);
    CMessageBox::setResponder({});

    EXPECT_EQ(answer, QMessageBox::No);
    EXPECT_EQ(seenTitle, QString::fromUtf8("提示"));
    EXPECT_EQ(seenText, QString::fromUtf8("参数被修改,是否保存?"));
    EXPECT_EQ(seenButtons, QMessageBox::Ok | QMessageBox::No);
}

TEST(MessageTip, RemembersTheLastText)
{
    QPushButton anchor;
    anchor.show();
    CMessageTip::showTip(&anchor, eAlignBelow, QString::fromUtf8("请选择账号"), 3, 300);
    EXPECT_EQ(CMessageTip::lastText(), QString::fromUtf8("请选择账号"));
}

// Without a responder the box is real and modal; the user's click is the answer.
TEST(MessageBox, RealBoxReturnsTheClickedButton)
{
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8("账号没有权限"));
        box->button(QMessageBox::No)->click();
    });
    const auto answer = CMessageBox::warning(nullptr, nullptr, QString::fromUtf8("提示"),
                                             QString::fromUtf8("账号没有权限"), QMessageBox::Ok | QMessageBox::No);
    EXPECT_EQ(answer, QMessageBox::No);
}
