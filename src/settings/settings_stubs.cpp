// Placeholder bodies until the settings file lands.
#include "app/form.h"

namespace tornavel {

void TForm1::LoadSettings() {}
void TForm1::SaveSettings() {}
void TForm1::RegisterFileType() {}

}  // namespace tornavel
