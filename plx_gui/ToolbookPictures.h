#pragma once
// The pictures of the view's metrics toolbook, drawn rather than loaded:
// plain coloured tiles that tell the levels apart at a glance.

class wxImageList;

// A new list of eight 48 by 48 pictures with transparent surrounds, by
// index: 0 an orange, 1 a yellow, 2 a blue, 3 a green and 4 a grey square
// tile, 5 a blue and white chequered tile, 6 a blue tile with white stripes,
// 7 a blue table with green marks. The caller owns the list.
wxImageList* CreateMetricsToolbookPictures();
