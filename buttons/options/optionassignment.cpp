/*
 * Turns a picked fixed-function option into an Assignment and writes it to the row the user
 * selected. OptionAssignment fills the Assignment from the option's family and the click's
 * OptionContext. AssignToSelectedRow then uses SelectedRow to find the first checked row and maps
 * it to a device slot through RowSlots. It writes to the device and, only on success, updates the
 * page's label and mirror; on failure it restores the row's stored choice. EndChoice runs last on
 * every path, so the chooser closes even when no row is selected.
 */
#include "buttons/options/optionassignment.h"

#include "buttons/model/buttonmodel.h"
#include "buttons/model/keyrecords.h"
#include "core/devicewrite.h"
#include "core/record/recordcodes.h"

Assignment OptionAssignment(const FunctionOption &option, const OptionContext &context)
{
    Assignment assignment;
    assignment.Category = option.Category;
    assignment.Code = option.Code;
    assignment.Label = context.OptionText;
    // Only the Basic family clears the chooser's checks first. A fire key reuses Code for the
    // interval and Param for the count, so the stored pair is read back that way when the fire key
    // dialog reopens.
    switch (option.Family) {
    case OptionFamily::Basic:
        assignment.ClearChecksFirst = true;
        if (option.Category == FunctionCategory::FireKey) {
            assignment.Code = context.FireKeyInterval;
            assignment.Param = context.FireKeyCount;
        }
        break;
    case OptionFamily::SubOption:
        break;
    case OptionFamily::DpiLock:
        // An unset DpiToCode gives code 0 rather than a call on an empty function.
        assignment.Code = context.DpiToCode ? context.DpiToCode(option.Dpi) : 0;
        // The label joins the two texts with a dash: "A" and "B" give "A-B".
        assignment.Label = context.DpiLockText + QLatin1Char('-') + context.OptionText;
        break;
    case OptionFamily::Multimedia:
        assignment.WithKeys = true;
        // The 16-bit usage is split into high and low bytes: 0x01E9 gives 0x01 and 0xE9.
        assignment.Keys = MakeConsumerKeyRecord(std::uint8_t(option.Usage >> 8),
                                                std::uint8_t(option.Usage & 0xFF));
        break;
    }
    return assignment;
}

int SelectedRow(const AssignmentPage &page)
{
    for (int row = 0; row < RowCount; ++row) {
        if (page.IsRowSelected(row))
            return row;
    }
    return -1;
}

int AssignToSelectedRow(AssignmentPage &page, const Assignment &assignment)
{
    if (assignment.ClearChecksFirst)
        page.ClearFunctionChecks();
    const int row = SelectedRow(page);
    int written = -1;
    if (row >= 0) {
        const int slot = RowSlots[std::size_t(row)];
        bool stored = false;
        if (assignment.WithKeys) {
            // Each field is cut to its low byte here, while the page mirror below keeps the whole
            // int.
            const ButtonFunction function = {std::uint8_t(assignment.Category),
                                             std::uint8_t(assignment.Code),
                                             std::uint8_t(assignment.Param)};
            stored = WriteButtonKeyRecord(slot, &function, &assignment.Keys);
        } else {
            stored =
                WriteButtonFunction(slot, assignment.Category, assignment.Code, assignment.Param);
        }
        if (stored) {
            page.SetRowLabel(slot, assignment.Label);
            page.SetButtonFunction(slot, assignment.Category, assignment.Code, assignment.Param);
            written = slot;
        } else {
            // The row keeps its stored function, so the chooser's checks are put back to match it.
            page.ShowStoredChoice(row);
        }
    }
    page.EndChoice(assignment.KeepCategoryList);
    return written;
}
