// The body and area kinds of the formula output renderer. Private to the renderer's sources.
#pragma once

class FormulaDrawCall;

void FormulaDrawBars(FormulaDrawCall& call);
void FormulaDrawCandles(FormulaDrawCall& call);
void FormulaDrawStickLines(FormulaDrawCall& call);
void FormulaDrawFill(FormulaDrawCall& call);
void FormulaDrawBackgroundColumns(FormulaDrawCall& call);
void FormulaDrawGradient(FormulaDrawCall& call);
void FormulaDrawVolumeByPrice(FormulaDrawCall& call);

// A stick line's left and right at axis position i, shifted by its style, and the style; the
// hit test shares it.
bool FormulaStickLineRect(const FormulaDrawCall& call, int i, int& xl, int& xr, int& style);
// The histogram's number of price bands for a plot height.
int FormulaHistogramBands(int plotHeight);
