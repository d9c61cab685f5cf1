// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/CMessageTip.h"

#include <QStringList>

namespace testhost {

// Answers every kit message box with `answer` while it lives and remembers the
// texts asked, in order. Also forgets the last tip, so a test sees only its own.
class MessageBoxAnswers
{
public:
    explicit MessageBoxAnswers(QMessageBox::StandardButton answer)
    {
        CMessageBox::setResponder([this, answer](const QString&, const QString& text, QMessageBox::StandardButtons) {
            asked << text;
            return answer;
        });
        CMessageTip::clearLastText();
    }
    ~MessageBoxAnswers() { CMessageBox::setResponder({}); }
    MessageBoxAnswers(const MessageBoxAnswers&) = delete;
    MessageBoxAnswers& operator=(const MessageBoxAnswers&) = delete;

    QStringList asked;
};

} // namespace testhost
