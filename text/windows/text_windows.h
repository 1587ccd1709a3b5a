// Registers the text window (3), the dialog (5), the string layer file
// (6) and the save/load screen (8) into the layer-file factory.
#pragma once

void RegisterTextLayerFiles();
