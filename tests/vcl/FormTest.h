// A suite of tests on controls placed on a form of their own, which the case may show.
#pragma once

#include "GuiTest.h"

#include "vcl/Controls.h"
#include "vcl/Forms.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

// Gives each test a form of its own, with fixed bounds and font so that layout does not vary.
// Place puts controls on it, and ShowAndActivate is for tests that need a shown, active window,
// such as those on focus.
class FormTest : public GuiTest {
protected:
    void SetUp() override {
        Form->SetBounds(20, 30, 500, 300);
        Form->Font()->SetName("Arial");
        Form->Font()->SetHeight(-16);
    }

    template <class T>
    T* Place(int Left, int Top, int Width, int Height, TWinControl* Parent = nullptr) {
        auto* control = new T(Form.get());
        control->SetParent(Parent ? Parent : Form.get());
        control->SetBounds(Left, Top, Width, Height);
        return control;
    }

    void ShowAndActivate() {
        Form->Show();
        // Activation arrives as an event, so events are served until it does, at most 1000 times.
        for (int i = 0; i < 1000 && QApplication::activeWindow() != Form->Widget(); ++i)
            QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), Form->Widget());
    }

    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
};
