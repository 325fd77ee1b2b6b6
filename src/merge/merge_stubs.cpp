// Placeholder bodies until the merging handlers land.
#include "app/form.h"

namespace tornavel {

void TForm1::SpeedButton3Click() {}
void TForm1::ReadInfoFile(const std::string&) {}
void TForm1::ResetMergeInfo() {}
void TForm1::BitBtnMergeFilesClick() {}
void TForm1::FormActivate() {}

}  // namespace tornavel
