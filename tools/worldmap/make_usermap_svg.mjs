// Writes a calibrated user map of one region as SVG, and its calibration file, for the locator map's
// Maps folder. make_usermaps.sh renders the SVG and turns it into a GIF.
//
//   node make_usermap_svg.mjs <region> <out.svg> <out.ini>
//
// A user map is a plate carree section: pixel column x belongs to longitude west + x / scale and pixel
// row y to latitude north - y / scale (east and north positive), with the same number of pixels per
// degree on both axes. The calibration file tells the map window which part of the globe the picture
// covers, in frame units (frame x = 360 + east longitude, frame y = 180 - latitude):
//   line 3  frame x of the left edge      line 5  frame y of the top edge
//   line 7  degrees of latitude covered   line 9  degrees of longitude covered
//   line 11 the description shown in the window title
// The other lines are free text.

import { writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { geoArea, geoEquirectangular, geoPath } from "d3-geo";
import { feature, mesh } from "topojson-client";

const require = createRequire(import.meta.url);

// The regions shipped in data/Maps. Longitudes east positive, latitudes north positive, whole degrees.
// `squareLabels`: the square numbers fit into a square only at a large enough scale.
const REGIONS = {
    europe: {
        description: "Europe",
        west: -30, east: 45, north: 72, south: 32,
        scale: 12, // pixels per degree: 900 x 480
        squareLabels: true,
    },
    namerica: {
        description: "North America",
        west: -170, east: -50, north: 75, south: 15,
        scale: 8, // 960 x 480
        squareLabels: false,
    },
};

const [regionName, svgOut, iniOut] = process.argv.slice(2);
const region = REGIONS[regionName];
if (!region || !svgOut || !iniOut) {
    console.error(`usage: node make_usermap_svg.mjs <${Object.keys(REGIONS).join("|")}> <out.svg> <out.ini>`);
    process.exit(2);
}

const { west, east, north, south, scale } = region;
const WIDTH = (east - west) * scale;
const HEIGHT = (north - south) * scale;

// Colours as on the built-in world map (tools/worldmap/make_worldmap_svg.mjs); the tests check them.
const SEA = "#a9cbe6";
const LAND = "#ece3c4";
const COAST = "#6f8fa8";
const BORDER = "#a08c6c";
const GRID = "#33507a";
const LABEL = "#1d3557";

// Natural Earth 1:10m: at ten and more pixels a degree the 1:50m coastline shows its corners.
const world = require("world-atlas/countries-10m.json");

const k = (scale * 180) / Math.PI;
const projection = geoEquirectangular()
    .scale(k)
    .translate([(-west * Math.PI * k) / 180, (north * Math.PI * k) / 180])
    // Only the region: the whole globe at this scale is more than the SVG reader takes in one path.
    .clipExtent([[-2, -2], [WIDTH + 2, HEIGHT + 2]])
    .precision(0.1);

// Self-check of the georeferencing before anything is drawn.
for (const [lon, lat, x, y] of [
    [west, north, 0, 0],
    [east, south, WIDTH, HEIGHT],
    [(west + east) / 2, (north + south) / 2, WIDTH / 2, HEIGHT / 2],
]) {
    const [px, py] = projection([lon, lat]);
    if (Math.abs(px - x) > 1e-6 || Math.abs(py - y) > 1e-6) {
        throw new Error(`projection puts ${lon},${lat} at ${px},${py}, not ${x},${y}`);
    }
}

const path = geoPath(projection).digits(1);
// The 1:10m land holds a few slivers of four points wound the wrong way for d3: taken as spherical
// polygons they cover the whole globe but themselves. Nothing real is larger than a hemisphere.
function withoutInvertedSlivers(landFeature) {
    const features = landFeature.type === "FeatureCollection" ? landFeature.features : [landFeature];
    const polygons = features.flatMap(({ geometry }) =>
        geometry.type === "Polygon" ? [geometry.coordinates] : geometry.coordinates);
    const kept = polygons.filter((rings) => geoArea({ type: "Polygon", coordinates: rings }) <= 2 * Math.PI);
    return { type: "MultiPolygon", coordinates: kept };
}
const land = withoutInvertedSlivers(feature(world, world.objects.land));
const coast = mesh(world, world.objects.land);
const borders = mesh(world, world.objects.countries, (a, b) => a !== b);

// Grid lines are whole pixels on the column (row) that holds the boundary, as on the world map, so
// they are sharp and the pixel under a line is the pixel of that longitude (latitude).
const colOf = (lon) => Math.min(WIDTH - 1, Math.round((lon - west) * scale));
const rowOf = (lat) => Math.min(HEIGHT - 1, Math.round((north - lat) * scale));
const firstAbove = (value, step, origin) => Math.floor((value - origin) / step) * step + origin + step;

const fieldLines = [];
const squareLines = [];
for (let lon = firstAbove(west, 2, -180); lon < east; lon += 2) {
    const target = (lon + 180) % 20 === 0 ? fieldLines : squareLines;
    target.push(`<rect x="${colOf(lon)}" y="0" width="1" height="${HEIGHT}"/>`);
}
for (let lat = firstAbove(south, 1, -90); lat < north; lat += 1) {
    const target = (lat + 90) % 10 === 0 ? fieldLines : squareLines;
    target.push(`<rect x="0" y="${rowOf(lat)}" width="${WIDTH}" height="1"/>`);
}

// Field names (two letters) in the upper left corner of the visible part of each field; square
// numbers (two digits) in the upper left corner of each square when they fit.
const letter = (i) => String.fromCharCode(65 + i);
const fieldLabels = [];
for (let f = Math.floor((west + 180) / 20); f * 20 - 180 < east; f++) {
    for (let g = Math.floor((south + 90) / 10); g * 10 - 90 < north; g++) {
        const left = Math.max(west, f * 20 - 180);
        const top = Math.min(north, g * 10 - 90 + 10);
        fieldLabels.push(`<text x="${colOf(left) + 3}" y="${rowOf(top) + 13}">${letter(f)}${letter(g)}</text>`);
    }
}
const squareLabels = [];
if (region.squareLabels) {
    for (let lon = firstAbove(west - 2, 2, -180); lon < east; lon += 2) {
        for (let lat = firstAbove(south - 1, 1, -90); lat < north; lat += 1) {
            const digits = `${Math.floor(((lon + 180) % 20) / 2)}${Math.floor((lat + 90) % 10)}`;
            squareLabels.push(`<text x="${colOf(lon) + 2}" y="${rowOf(lat + 1) + 8}">${digits}</text>`);
        }
    }
}

const svg = `<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="${WIDTH}" height="${HEIGHT}" viewBox="0 0 ${WIDTH} ${HEIGHT}">
<rect x="0" y="0" width="${WIDTH}" height="${HEIGHT}" fill="${SEA}"/>
<path d="${path(land)}" fill="${LAND}" stroke="none"/>
<path d="${path(borders)}" fill="none" stroke="${BORDER}" stroke-width="0.6" stroke-linejoin="round"/>
<path d="${path(coast)}" fill="none" stroke="${COAST}" stroke-width="0.7" stroke-linejoin="round"/>
<g fill="${GRID}" fill-opacity="0.18" shape-rendering="crispEdges">
${squareLines.join("\n")}
</g>
<g fill="${GRID}" fill-opacity="0.6" shape-rendering="crispEdges">
${fieldLines.join("\n")}
</g>
<g fill="${LABEL}" fill-opacity="0.4" font-family="DejaVu Sans" font-size="6.5">
${squareLabels.join("\n")}
</g>
<g fill="${LABEL}" fill-opacity="0.9" font-family="DejaVu Sans" font-size="12" font-weight="bold">
${fieldLabels.join("\n")}
</g>
</svg>
`;
writeFileSync(svgOut, svg);

// The calibration file: CR LF line ends, as the program's own text files.
const picture = svgOut.replace(/^.*\//, "").replace(/\.svg$/, "");
const ns = (lat) => `${Math.abs(lat)} ${lat >= 0 ? "N" : "S"}`;
const ew = (lon) => `${Math.abs(lon)} ${lon >= 0 ? "E" : "W"}`;
const ini = [
    `;Kestrava user map calibration of ${picture}: a plate carree from ${ew(west)} to ${ew(east)}, ${ns(north)} to ${ns(south)}`,
    `[Left] frame x of the left edge = 360 + east longitude (${ew(west)})`,
    `${360 + west}`,
    `[Top] frame y of the top edge = 180 - latitude (${ns(north)})`,
    `${180 - north}`,
    `[Height] degrees of latitude from the top edge to the bottom edge`,
    `${north - south}`,
    `[Width] degrees of longitude from the left edge to the right edge`,
    `${east - west}`,
    `[Description] shown in the window title`,
    region.description,
];
writeFileSync(iniOut, ini.map((line) => line + "\r\n").join(""));
console.error(`${regionName}: ${WIDTH} x ${HEIGHT} pixels`);
