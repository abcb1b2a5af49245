// Browsers without canvas support are not served: the page's spans and images
// still show, its drawn lines do not.
