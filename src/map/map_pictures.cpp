/*
 * Hands the surface a drawing function for each built-in map, which it can call for the part, size
 * and pixel ratio it needs. The functions capture their pictures by value because they outlive
 * these calls; QImage shares its pixels, so the copies are cheap.
 */
#include "map/map_pictures.h"

#include "map/map_drawings.h"
#include "map/map_projection.h"
#include "map/map_surface.h"
#include "map/world_map_painter.h"

namespace mappictures {

void showWorldMap(MapSurface& surface, const QImage& builtIn)
{
    surface.setDrawnPicture(QSize(worldmappainter::Width, worldmappainter::Height),
                            [builtIn](const QRectF& view, QSize size, qreal ratio) {
                                return worldmappainter::view(builtIn, view, size, ratio);
                            });
}

void showAzimuthalMap(MapSurface& surface, geo::LatLon home, const QString& homeName, const QImage& picture)
{
    const QSize natural(azimuthalmap::Width, azimuthalmap::Height);
    surface.setDrawnPicture(natural, [home, homeName, picture, natural](const QRectF& view, QSize size, qreal ratio) {
        // The ready picture fits only the whole map at 794 x 600 and ratio 1.
        if (view == QRectF(QPointF(0, 0), QSizeF(natural)) && size == natural && ratio == 1.0)
            return picture;
        return mapdrawings::azimuthalView(home, homeName, view, size, ratio);
    });
    // The azimuthal map zooms around home, its centre.
    surface.setZoomCentre(QPointF(0, 0));
}

} // namespace mappictures
