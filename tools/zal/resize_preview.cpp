// The resize preview drawn with the map-set library from the plan: its
// window and its moved objects.
#include "resize_preview.h"

#include "map_layers.h"
#include "map_report.h"
#include "picture_file.h"

#include <resize/names.h>

#include <vector>

namespace zal {

std::optional<std::string> refuse_preview_name(const std::string &input_base, const std::string &output_base,
                                               const std::string &path) {
    std::vector<std::string> files;
    for (const std::string *base : {&input_base, &output_base})
        for (const char *extension : resize::map_extensions) files.push_back(*base + extension);
    if (const auto file = mapset::replaced_file(files, path)) return "the preview would replace " + *file;
    return std::nullopt;
}

std::optional<std::string> write_resize_preview(const resize::ResizePlan &plan, const std::string &path, int scale) {
    std::vector<mapset::Mark> marks;
    for (const resize::MovedObject &o : plan.objects_moved)
        marks.push_back({o.old_x, o.old_y, !resize::inside(o, plan.new_size)});
    const resize::MapSize old_size = plan.old.tiles.size;
    mapset::MapLayers layers;
    layers.size = {old_size.width, old_size.height};
    const mapset::CellWindow frame{plan.at.x, plan.at.y, plan.new_size.width, plan.new_size.height};
    mapset::Picture picture = mapset::resize_preview(layers, frame, std::move(marks), scale == 0 ? 1 : scale);
    if (scale == 0) picture.scale = mapset::fitting_scale(picture, 8);
    if (auto refused = mapset::refuse_size(picture)) return refused;
    // Loaded only now that the size is known to be within the bounds.
    layers = mapset::load_layers(mapset::inspect_map(plan.input_base, false), {});
    return mapset::write_picture(picture, path);
}

}  // namespace zal
