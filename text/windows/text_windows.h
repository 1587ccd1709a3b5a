// Registers the text window (3), the dialog (5) and the string layer file
// (6) into the layer-file factory.
#pragma once

void RegisterTextLayerFiles();
