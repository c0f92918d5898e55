#pragma once
// Widgets of the kit's dialogs that Qt has no ready form of. Included only by
// kit/*.cpp.
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <functional>

#include "kit/resources.h"

namespace tv::kit {

// An integer or real spin field that shows whatever text it is given (a blank
// field, a value outside the range) and keeps only its arrows within the
// range. Integer arrows step by 1; real arrows by 1 in the last decimal shown.
class NumberSpin : public QAbstractSpinBox {
public:
    NumberSpin(bool integer, QWidget* parent);
    ValueRange range;
    std::function<void()> on_step;  // the user stepped the value
    void set_text(const QString& text);
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    bool integer_;
    double clamped(double v) const;
};

}  // namespace tv::kit
