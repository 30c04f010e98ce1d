/*
 * Sets up the shared name and notes editor for categories by supplying their data source and
 * texts, and offers a function that appends a category and edits it.
 */
#include "main/editors/zul_edit_cat.h"

#include "main/editors/append_record.h"
#include "main/zul_datamodule.h"

namespace zul {

// The final true adds the note about required fields below the notes box.
TfrmEditCategory::TfrmEditCategory(TDataMod &module, QWidget *parent)
    : NameNotesEditor(module.DataSourceCategories,
                      {QStringLiteral("Category"), QStringLiteral("Category Name"), QStringLiteral("Category"), QStringLiteral("category"), true},
                      parent)
{
    setObjectName(QStringLiteral("frmEditCategory"));
}

std::optional<int> ShowNewCategoryEditor(TDataMod &data, QWidget *parent)
{
    return AppendAndEdit<TfrmEditCategory>(data, data.tableCategories, QStringLiteral("Category"), parent);
}

} // namespace zul
