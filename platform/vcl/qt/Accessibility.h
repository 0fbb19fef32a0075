// What a screen reader learns of the program through Qt's accessibility bridge (AT-SPI on Linux)
// beyond what Qt's own widgets tell: the application's name, the number that a display shows as
// its value, and the memo's text. Qt makes an object's accessible interface only when a screen
// reader asks for it (or an event is sent for one while a screen reader is there), so none of
// this costs anything while there is no screen reader.
#pragma once

class QWidget;

// Lets Qt make the program's own interfaces; call once the application exists, before the
// window shows.
void InstallAccessibility();

// Tells a screen reader, when one is there, that the value of the object that Widget shows is now
// Value.
void TellValueChanged(QWidget& Widget, double Value);
