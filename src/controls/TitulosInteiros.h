#pragma once

class QHeaderView;

namespace controls {

// A grid's column titles always read whole: whenever its columns are laid out again (a model
// set or read again) or their titles change, and when the grid is shown, each column the user
// may size is widened to its title. Columns already as wide keep their width; hidden, fixed,
// stretched and content-sized columns are left alone. Once per header; UI thread only.
void manterTitulosInteiros(QHeaderView& cabecalho);

} // namespace controls
