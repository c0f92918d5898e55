// The dispatch table of the menu commands.

#include "shell/commands.h"

#include <array>


namespace tv {

namespace {

constexpr int kLoopIds[] = {40007, 40169, 40171};
constexpr int kLabelIds[] = {40138, 40139, 40140, 40141, 40142, 40143, 40145};
constexpr int kPointIds[] = {40053, 40054, 40135, 40136, 40056, 40115, 40117, 40118, 40057,
                             40058, 40059, 40013, 40014, 40183, 40111, 2,     5};
constexpr int kPickingIds[] = {40034, 40126, 40032, 40124, 40028, 40129, 40029,
                               40038, 40039, 40040, 40044, 40025, 40030, 40035,
                               40090, 40036, 40011, 40050, 40188};
constexpr int kPickExportIds[] = {40187};
constexpr int kSurveyIds[] = {40152, 40153, 40167};
constexpr int kCalculateIds[] = {40073, 40037, 40074, 40076, 40098, 40077, 40082, 40078,
                                 40033, 40070, 40071, 40072, 40081, 40113, 40031};
constexpr int kDisplayIds[] = {40010, 40144, 40042, 40103, 40051, 40168, 40068, 40084,
                               40049, 40086, 40087, 40088, 40094, 40095, 40096, 40097,
                               40089, 40137, 40120, 40149, 40047, 40154, 40119, 40069,
                               40173};
constexpr int kProjectIds[] = {40002, 40004, 40003, 40151, 40181, 40116, 40055, 40064};
constexpr int kImportExportIds[] = {40012, 40060, 40062, 40121, 40176, 40177, 40178,
                                    40061, 40006, 40131, 40130, 40063, 40112, 40180,
                                    40093, 40099, 40075, 40102, 40052, 40184};
constexpr int kZoomIds[] = {40017, 40018, 40019, 40020, 40021, 40015, 40048, 40009,
                            40085, 40083, 40179, 40158, 40159, 40160, 40161, 40162,
                            40023, 40163, 40146, 40147, 40092, 40172};
constexpr int kEditIds[] = {40133, 40165, 40174, 40114, 40134, 40182, 40185,
                            40164, 40045, 40148, 40008, 40132, 40091, 40186};

using Handler = void (*)(int, const GUIMESSAGE&);

struct GroupEntry {
    CommandGroup group;
    std::span<const int> ids;
    Handler handler;
};

const std::array<GroupEntry, 12> kGroups{{
    {CommandGroup::Loop, kLoopIds, handle_loop_command},
    {CommandGroup::Labels, kLabelIds, handle_label_command},
    {CommandGroup::PointShotTrace, kPointIds, handle_point_command},
    {CommandGroup::Picking, kPickingIds, handle_picking_command},
    {CommandGroup::PickExport, kPickExportIds, handle_pick_export_command},
    {CommandGroup::Survey, kSurveyIds, handle_survey_command},
    {CommandGroup::Calculate, kCalculateIds, handle_calculate_command},
    {CommandGroup::Display, kDisplayIds, handle_display_command},
    {CommandGroup::Project, kProjectIds, handle_project_command},
    {CommandGroup::ImportExport, kImportExportIds, handle_import_export_command},
    {CommandGroup::Zoom, kZoomIds, handle_zoom_command},
    {CommandGroup::Edit, kEditIds, handle_edit_command},
}};

const GroupEntry* entry_of(int id) {
    for (const GroupEntry& entry : kGroups)
        for (int known : entry.ids)
            if (known == id) return &entry;
    return nullptr;
}

}  // namespace

std::span<const int> command_ids(CommandGroup group) {
    for (const GroupEntry& entry : kGroups)
        if (entry.group == group) return entry.ids;
    return {};
}

CommandGroup command_group(int id) {
    const GroupEntry* entry = entry_of(id);
    return entry ? entry->group : CommandGroup::None;
}

void dispatch_command(int id, const GUIMESSAGE& msg) {
    if (const GroupEntry* entry = entry_of(id)) entry->handler(id, msg);
    loop_state.fault_drag = false;
    loop_state.fit_line_drag = false;
}


}  // namespace tv
