// The console's entry point.
#include "Unit1.h"

#include "vcl/Forms.h"

int main() {
    try {
        Application->Initialize();
        Application->SetTitle("");
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception& E) {
        // An Exception from any step above skips the remaining steps; once shown, main still
        // returns 0.
        Application->ShowException(E);
    }
    return 0;
}
