#include "app/AppResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function at global scope.
static void initFolioResources() { Q_INIT_RESOURCE(folio); }

namespace folio {

void loadAppResources() { initFolioResources(); }

}  // namespace folio
